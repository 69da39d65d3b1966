# SPDX-License-Identifier: GPL-3.0-or-later
# Runs the page's scenario runner on its fixtures and compares what it prints and its
# exit status with the expected ones.
#   cmake -DNODE=... -DRUNNER=scenarios.mjs -DPARSER=... -DPAGE=... -DFIXTURES=<folder>
#         -P check_runner.cmake
execute_process(COMMAND "${NODE}" "${RUNNER}" --parser "${PARSER}" --page "${PAGE}"
                        . failures.scn.fail missing.scn no-scenarios
                WORKING_DIRECTORY "${FIXTURES}"
                RESULT_VARIABLE status
                OUTPUT_VARIABLE output
                ERROR_VARIABLE errors)
file(READ "${FIXTURES}/expected-output.txt" expected)
if(NOT output STREQUAL expected)
  message(FATAL_ERROR "The runner printed:\n${output}\nexpected:\n${expected}\n${errors}")
endif()
if(NOT status STREQUAL "1")
  message(FATAL_ERROR "The runner exited with ${status}, expected 1\n${errors}")
endif()
