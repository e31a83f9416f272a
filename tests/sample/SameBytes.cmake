# Builds the sample archive again into a folder of its own and compares it byte for byte with
# the one the build made:
#   cmake <the pipeline's -D options> -DSTAGE=... -DOUT=... -DBUILT=<archive> -DSCRIPT=<BuildSample.cmake> -P SameBytes.cmake
include("${SCRIPT}")
execute_process(COMMAND "${CMAKE_COMMAND}" -E compare_files "${OUT}" "${BUILT}" RESULT_VARIABLE differ)
if(NOT differ EQUAL 0)
  message(FATAL_ERROR "SameBytes.cmake: ${OUT} and ${BUILT} differ")
endif()
file(REMOVE_RECURSE "${STAGE}")
file(REMOVE "${OUT}")
message(STATUS "the sample archive built again has the same bytes")
