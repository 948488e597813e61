# Run by cpack before it packs (CPACK_PRE_BUILD_SCRIPTS) in a build configured without
# the art: such a package would install a game that cannot start.
message(FATAL_ERROR "This build was configured with -DKEGRUSH_BUILD_ASSETS=OFF, so it has no art "
                    "to package; configure it with -DKEGRUSH_BUILD_ASSETS=ON and build it before cpack.")
