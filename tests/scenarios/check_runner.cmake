# SPDX-License-Identifier: GPL-3.0-or-later
# Runs the scenario runner on its fixtures and compares what it prints and its exit
# status with the expected ones.
# Usage: cmake -DRUNNER=<ampelora-scenarios> -DFIXTURES=<folder> -P check_runner.cmake
execute_process(COMMAND "${RUNNER}" . failures.scn.fail missing.scn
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
