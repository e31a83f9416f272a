# Writes the answers list of the sample material for trv-host's robot patient: the right word of
# every item of the given material files (the first word after the item's "#", cleaned as the
# module cleans words), one per line, sorted, UTF-8.
#
#   cmake -DOUT=<answers file> -DMATERIAL="<levels file>;<sets file>" -P SampleAnswers.cmake
cmake_minimum_required(VERSION 3.25)

foreach(var OUT MATERIAL)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "SampleAnswers.cmake: ${var} is not set")
  endif()
endforeach()

set(words)
foreach(file IN LISTS MATERIAL)
  file(STRINGS "${file}" lines ENCODING UTF-8)
  foreach(line IN LISTS lines)
    string(REPLACE "\t" " " line "${line}")
    string(REPLACE "\r" "" line "${line}")
    if(NOT line MATCHES "^ *[^ ]+ (.* )?# +([^ ]+)")
      continue()
    endif()
    set(word "${CMAKE_MATCH_2}")
    string(REGEX REPLACE "[.!?,()/|]" "" word "${word}")
    string(REPLACE "_" " " word "${word}")
    if(NOT word STREQUAL "")
      list(APPEND words "${word}")
    endif()
  endforeach()
endforeach()
list(REMOVE_DUPLICATES words)
list(SORT words)
list(JOIN words "\n" text)
file(WRITE "${OUT}" "${text}\n")
