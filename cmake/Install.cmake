# The installed tree: the programs under lib/kegrush (the game finds its data from
# its own path, in share/kegrush), a launcher on bin, and what the desktop needs to
# list the game: its entry, icons, AppStream metainfo and man page.
set(KEGRUSH_APP_ID io.github.kegrush.Kegrush)

install(TARGETS kegrush RUNTIME DESTINATION lib/kegrush)
if(KEGRUSH_BUILD_CONFIG)
  install(TARGETS config RUNTIME DESTINATION lib/kegrush)
endif()

# A relative symbolic link, not a script: /proc/self/exe names the real program through
# it, so the game finds its folder, and the tree still works when moved or staged.
install(CODE "
  set(bin \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/bin\")
  file(MAKE_DIRECTORY \"\${bin}\")
  file(CREATE_LINK ../lib/kegrush/kegrush \"\${bin}/kegrush\" SYMBOLIC)
  message(STATUS \"Installing: \${bin}/kegrush -> ../lib/kegrush/kegrush\")
")

# The art, the demo tunes and the icons are made by assetgen at build time. A build
# without them (the sanitizer and fresh-clone builds) still installs the programs and
# the desktop's files, and says plainly what is missing.
if(KEGRUSH_BUILD_ASSETS)
  # Hidden files in the build's game folder are leftovers of older build steps, never
  # the game's data.
  install(DIRECTORY ${KEGRUSH_GAME_DIR}/data ${KEGRUSH_GAME_DIR}/Tunes DESTINATION share/kegrush
          PATTERN ".*" EXCLUDE)
  install(DIRECTORY ${KEGRUSH_GAME_DIR}/icons/hicolor DESTINATION share/icons)
else()
  set(no_art "KEGRUSH_BUILD_ASSETS is OFF: the art, demo tunes and icons are not installed, and the \
installed game cannot start without them. Configure with -DKEGRUSH_BUILD_ASSETS=ON for a playable install.")
  message(STATUS "${no_art}")
  install(CODE "message(WARNING \"${no_art}\")")
endif()
install(FILES ${CMAKE_SOURCE_DIR}/packaging/${KEGRUSH_APP_ID}.desktop DESTINATION share/applications)

# The project's address is the one in project(); the screenshots are the README's
# pictures as the repository serves them.
string(REGEX REPLACE "^https://github.com/" "https://raw.githubusercontent.com/" KEGRUSH_FILES_URL
       "${PROJECT_HOMEPAGE_URL}/main")
configure_file(${CMAKE_SOURCE_DIR}/packaging/${KEGRUSH_APP_ID}.metainfo.xml
               ${CMAKE_BINARY_DIR}/packaging/${KEGRUSH_APP_ID}.metainfo.xml @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/packaging/${KEGRUSH_APP_ID}.metainfo.xml DESTINATION share/metainfo)
configure_file(${CMAKE_SOURCE_DIR}/packaging/kegrush.6 ${CMAKE_BINARY_DIR}/packaging/kegrush.6 @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/packaging/kegrush.6 DESTINATION share/man/man6)
configure_file(${CMAKE_SOURCE_DIR}/packaging/copyright ${CMAKE_BINARY_DIR}/packaging/copyright @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/packaging/copyright DESTINATION share/doc/kegrush)
