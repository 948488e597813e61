# The Debian package: `cpack -G DEB` in the build folder packs the installed tree
# (cmake/Install.cmake) under /usr. Its library dependencies are read from the programs
# themselves by dpkg-shlibdeps, so they follow whatever the build linked; the list below
# holds only what the game needs at run time that no library names.
set(KEGRUSH_PACKAGE_MAINTAINER "The Kegrush developers <kegrush@users.noreply.github.com>"
    CACHE STRING "Maintainer field of the Debian package")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME kegrush)
set(CPACK_PACKAGE_VENDOR "The Kegrush developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "ten-pin bowling in a 3D alley")
set(CPACK_PACKAGE_DESCRIPTION "Line up on the approach, set the aim, the power and the spin, and watch
the ball run down the lane into the pins. Whole games of ten frames for up
to four players, high scores and statistics for each name, spare practice
and replays.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${KEGRUSH_PACKAGE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${PROJECT_HOMEPAGE_URL}")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# SDL opens libGL.so.1 itself (dlopen) to make the OpenGL context, so no program links
# it. SDL draws its message boxes (a missing file, a folder that cannot be made) with
# the X server's core fonts; without them the box cannot open and the player is told
# nothing.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libgl1, xfonts-base")

# A package without the art would install a game that cannot start.
if(NOT KEGRUSH_BUILD_ASSETS)
  set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/NoArtNoPackage.cmake)
endif()

include(CPack)
