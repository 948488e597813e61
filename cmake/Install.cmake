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

install(DIRECTORY ${KEGRUSH_GAME_DIR}/data ${KEGRUSH_GAME_DIR}/Tunes DESTINATION share/kegrush)
install(DIRECTORY ${KEGRUSH_GAME_DIR}/icons/hicolor DESTINATION share/icons)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/${KEGRUSH_APP_ID}.desktop DESTINATION share/applications)

configure_file(${CMAKE_SOURCE_DIR}/packaging/${KEGRUSH_APP_ID}.metainfo.xml
               ${CMAKE_BINARY_DIR}/packaging/${KEGRUSH_APP_ID}.metainfo.xml @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/packaging/${KEGRUSH_APP_ID}.metainfo.xml DESTINATION share/metainfo)
configure_file(${CMAKE_SOURCE_DIR}/packaging/kegrush.6 ${CMAKE_BINARY_DIR}/packaging/kegrush.6 @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/packaging/kegrush.6 DESTINATION share/man/man6)
