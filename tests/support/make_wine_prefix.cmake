cmake_minimum_required(VERSION 3.25)
# Makes the Wine prefix named by WINEPREFIX for a test run and leaves it ready.
# Its server is started persistent, to run until the run's cleanup stops it:
# this Wine's server otherwise quits with the last program, and every test
# would start a fresh session whose mount manager may still be coming up when
# the test asks for its drives. PROBE (a Windows program) must have seen the
# drives answer before any test starts.
# -DWINE=wine -DWINESERVER=wineserver -DPROBE=path of the probe executable
#
# The programs write into a log file, not a pipe: the server and the session's
# services outlive them and would hold a pipe open until the run's end.
set(prefix "$ENV{WINEPREFIX}")
set(log "${prefix}.log")
file(MAKE_DIRECTORY "${prefix}")
# A server left over from an interrupted run is not persistent; start afresh.
execute_process(COMMAND ${WINESERVER} -k OUTPUT_FILE "${log}" ERROR_FILE "${log}")
execute_process(COMMAND ${WINESERVER} -p OUTPUT_FILE "${log}" ERROR_FILE "${log}"
                RESULT_VARIABLE result)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "wineserver -p failed (${result}); see ${log}")
endif()
execute_process(COMMAND ${WINE} wineboot -i OUTPUT_FILE "${log}" ERROR_FILE "${log}"
                RESULT_VARIABLE result)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "wineboot failed (${result}); see ${log}")
endif()
foreach(attempt RANGE 1 60)
    execute_process(COMMAND ${WINE} ${PROBE} OUTPUT_FILE "${log}" ERROR_FILE "${log}"
                    RESULT_VARIABLE result)
    if(result EQUAL 0)
        return()
    endif()
    execute_process(COMMAND ${CMAKE_COMMAND} -E sleep 1)
endforeach()
message(FATAL_ERROR "the Wine prefix ${prefix} never answered volume queries")
