# Runs `kegrush-sim game` (SIM) with and without --skip and compares every byte printed.
foreach(args "--seed;1" "--seed;4;--strategy;random" "--seed;9;--strategy;straight")
  execute_process(COMMAND ${SIM} game ${args} RESULT_VARIABLE rc_plain OUTPUT_VARIABLE plain ERROR_VARIABLE err_plain)
  execute_process(COMMAND ${SIM} game ${args} --skip RESULT_VARIABLE rc_skip OUTPUT_VARIABLE skipped
                  ERROR_VARIABLE err_skip)
  if(NOT rc_plain EQUAL 0 OR NOT rc_skip EQUAL 0)
    message(FATAL_ERROR "kegrush-sim game ${args}: exit ${rc_plain}, with --skip ${rc_skip}\n${err_plain}\n${err_skip}")
  endif()
  if(plain STREQUAL "" OR NOT plain STREQUAL skipped)
    message(FATAL_ERROR "kegrush-sim game ${args}: --skip changed the output\n${plain}\n--- with --skip:\n${skipped}")
  endif()
endforeach()
