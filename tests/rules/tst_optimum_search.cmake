# Runs tools/optimum and holds what it writes to the saved strategy, byte for byte: the search
# still proves the same figures and still keeps the same guesses.
#   cmake -DTOOL=optimum -DTHREADS=2 -DSAVED=rules/optimum.txt -DOUT=written.txt -P tst_optimum_search.cmake
execute_process(COMMAND ${TOOL} --threads ${THREADS} --out ${OUT} RESULT_VARIABLE status
  OUTPUT_VARIABLE printed)
message("${printed}")
if(NOT status EQUAL 0)
  message(FATAL_ERROR "optimum failed: ${status}")
endif()
file(READ ${SAVED} saved)
file(READ ${OUT} written)
if(NOT saved STREQUAL written)
  message(FATAL_ERROR "optimum writes another strategy than ${SAVED}: compare ${OUT}")
endif()
