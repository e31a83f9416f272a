# cmake -DBUILD=<build folder> -DWORK=<scratch folder> -DMODULEDIR=<module folder below the prefix>
#       -P InstalledRun.cmake
#
# Installs the build into WORK/prefix, then runs the installed programs from WORK/elsewhere with
# a home of their own and no APPDATA: trv-host finds the module and the sample archive below its
# prefix, the robot answers all 120 tasks of the sample right, the module's log goes to the data
# folder; without the sample archive trv-host says where it looked, and --archive runs it on an
# archive in the current folder; trv-pack takes its starter folder from the installed archive.
set(prefix ${WORK}/prefix)
set(elsewhere ${WORK}/elsewhere)
set(home ${WORK}/home)
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${elsewhere} ${home})

execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD} --prefix ${prefix} RESULT_VARIABLE status
                OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "cmake --install failed (${status}):\n${out}")
endif()
set(sample ${prefix}/share/trv/trv_Zirwantelos.dat)
foreach(file bin/trv-host bin/trv-pack bin/trv-report ${MODULEDIR}/trv_Zirwantelos.so
             share/trv/trv_Zirwantelos.dat share/trv/sample-answers.txt share/man/man1/trv-host.1.gz
             share/man/man1/trv-pack.1.gz share/man/man1/trv-report.1.gz share/applications/pl.kestu.trv.desktop)
  if(NOT EXISTS ${prefix}/${file})
    message(FATAL_ERROR "not installed: ${file}")
  endif()
endforeach()

set(env ${CMAKE_COMMAND} -E env --unset=APPDATA --unset=XDG_DATA_HOME --unset=TRV_ARCHIVE HOME=${home}
        QT_QPA_PLATFORM=offscreen SDL_AUDIODRIVER=dummy)
set(robot --no-settings --robot r --answers ${prefix}/share/trv/sample-answers.txt --fast --quiet --no-history)

# Runs the installed trv-host from the other folder; sets status, out and err.
macro(run_host)
  execute_process(COMMAND ${env} ${prefix}/bin/trv-host ${ARGN} WORKING_DIRECTORY ${elsewhere}
                  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
endmacro()

function(expect_all_right what)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${what}: trv-host exited with ${status}:\n${err}")
  endif()
  foreach(field Total Correct Incorrect LevelStart LevelStop)
    string(JSON ${field} ERROR_VARIABLE bad GET "${out}" ${field})
    if(bad)
      message(FATAL_ERROR "${what}: no ${field} in the results record: ${bad}\n${out}\n${err}")
    endif()
  endforeach()
  if(NOT (Total EQUAL 120 AND Correct EQUAL 120 AND Incorrect EQUAL 0 AND LevelStart EQUAL 1 AND LevelStop EQUAL 12))
    message(FATAL_ERROR "${what}: not every task of the sample right:\n${out}")
  endif()
endfunction()

run_host(${robot})
expect_all_right("installed trv-host")
# A robot run goes to the patient "robot", a folder of its own below the data folder.
file(GLOB logs ${home}/.local/share/Kestu/Teloruvan/Pacjenci/*/Kestu/Teloruvan/Log/trv_Zirwantelos/*.log)
if(NOT logs)
  message(FATAL_ERROR "the module's log is not in the data folder below HOME")
endif()

# The sample archive gone: the box names the place it belongs in, and the session runs on the
# therapist's own archive given by --archive (a relative path).
file(RENAME ${sample} ${elsewhere}/own.dat)
run_host(${robot})
string(FIND "${err}" "Nie znaleziono archiwum ćwiczenia: | ${sample}" named)
if(NOT status EQUAL 1 OR named EQUAL -1)
  message(FATAL_ERROR "without an archive trv-host exited with ${status}:\n${err}")
endif()
run_host(${robot} --archive own.dat)
expect_all_right("trv-host --archive own.dat")
file(RENAME ${elsewhere}/own.dat ${sample})

execute_process(COMMAND ${env} ${prefix}/bin/trv-pack new starter WORKING_DIRECTORY ${elsewhere}
                RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
file(GLOB bitmaps ${elsewhere}/starter/std/*.bmp)
list(LENGTH bitmaps count)
if(NOT status EQUAL 0 OR NOT count EQUAL 80)
  message(FATAL_ERROR "installed trv-pack new: status ${status}, ${count} clock bitmaps:\n${out}${err}")
endif()
file(REMOVE_RECURSE ${WORK})
