# Builds the sample archive from the sources in data/, in a fresh staging folder:
#
#   cmake -DDATA=<data folder> -DSTAGE=<staging folder> -DOUT=<archive>
#         -DPACK=<trv-pack> -DPICTURES=<make-pictures> -DCLOCK=<make-clock>
#         -DESPEAK=<espeak-ng> -DSOX=<sox> -P BuildSample.cmake
#
# The staging folder is emptied first, so the archive holds exactly what the sources give, and
# the same sources give the same bytes.
cmake_minimum_required(VERSION 3.25)

foreach(var DATA STAGE OUT PACK PICTURES CLOCK ESPEAK SOX)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "BuildSample.cmake: ${var} is not set")
  endif()
endforeach()

file(REMOVE_RECURSE "${STAGE}")
file(MAKE_DIRECTORY "${STAGE}/fot" "${STAGE}/std")

function(run)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    list(JOIN ARGN " " shown)
    message(FATAL_ERROR "BuildSample.cmake: failed (${rc}): ${shown}")
  endif()
endfunction()

# The material files as they are written (UTF-8): trv-pack create converts them to Windows-1250.
foreach(name trv_ZirwantelosPoziomy.txt trv_ZirwantelosZestawy.txt)
  file(COPY_FILE "${DATA}/${name}" "${STAGE}/${name}")
endforeach()

# Pictures and clock bitmaps.
run("${PICTURES}" "${DATA}/pictures.txt" "${STAGE}/fot")
run("${CLOCK}" "${STAGE}/std")

# Spoken prompts: slower than the default pace, for patients who read and listen slowly.
file(STRINGS "${DATA}/prompts.txt" prompts ENCODING UTF-8)
foreach(line IN LISTS prompts)
  if(line STREQUAL "" OR line MATCHES "^#")
    continue()
  endif()
  if(NOT line MATCHES "^([^\t]+)\t(.+)$")
    message(FATAL_ERROR "BuildSample.cmake: ${DATA}/prompts.txt: expected a name, a tab and a text: ${line}")
  endif()
  run("${ESPEAK}" -v pl -s 140 -w "${STAGE}/${CMAKE_MATCH_1}.wav" "${CMAKE_MATCH_2}")
endforeach()

# The two answer pings: a rising pair of tones for a right answer, a falling low pair for a
# wrong one. -R seeds sox's generators with a fixed value; -D turns dithering off.
set(tone -D -R -r 22050 -c 2 -n -r 22050 -b 16 -c 1)
run("${SOX}" ${tone} "${STAGE}/_ping_dobrze.wav"
    synth 0.45 sine 784 sine 1047 delay 0 0.12 remix - fade q 0.005 0.45 0.3 norm -3)
run("${SOX}" ${tone} "${STAGE}/_ping_zle.wav"
    synth 0.5 triangle 330 triangle 247 delay 0 0.18 remix - fade q 0.005 0.5 0.25 norm -3)

# create checks the archive as well and refuses one with an error in its material.
run("${PACK}" create "${OUT}" "${STAGE}")
