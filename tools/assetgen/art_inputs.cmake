# What the art is made with outside our sources, written into one file when the build is
# configured: the versions of the libraries that paint, speak and encode it, and a hash of
# each of their files and of the fonts. Versions alone miss a distribution's point release
# (FFmpeg keeps its library numbers), and times alone miss a package upgrade (installed
# files keep the package's times, older than our art), so the contents decide. The art
# depends on this file, which is rewritten only when what it records changes.
#
# kegrush_write_art_inputs(<file> FILES <file>... VERSIONS <name> <version>...)
function(kegrush_write_art_inputs output)
  cmake_parse_arguments(A "" "" "FILES;VERSIONS" ${ARGN})
  set(text "# The art is made again when any line here changes.\n")
  while(A_VERSIONS)
    list(POP_FRONT A_VERSIONS name version)
    string(APPEND text "version ${name} ${version}\n")
  endwhile()
  foreach(file IN LISTS A_FILES)
    file(REAL_PATH ${file} real)
    file(SHA256 ${real} hash)
    string(APPEND text "sha256 ${hash} ${real}\n")
  endforeach()
  file(WRITE ${output}.new "${text}")
  file(COPY_FILE ${output}.new ${output} ONLY_IF_DIFFERENT)
  file(REMOVE ${output}.new)
endfunction()
