# SPDX-License-Identifier: GPL-3.0-or-later
# Runs a scenario runner (the window's or the page's) on fixtures and compares what it
# prints and its exit status with the expected ones:
#   cmake -DCOMMAND=<the runner and its arguments, ;-separated> -DFIXTURES=<folder>
#         [-DLEAVE_OUT=<file>] -P check_runner.cmake
# expected-output.txt in FIXTURES holds the expected output. LEAVE_OUT names a fixture
# it covers that this run does not take: its lines and its count are taken out.
execute_process(COMMAND ${COMMAND}
                WORKING_DIRECTORY "${FIXTURES}"
                RESULT_VARIABLE status
                OUTPUT_VARIABLE output
                ERROR_VARIABLE errors)
file(READ "${FIXTURES}/expected-output.txt" expected)
if(DEFINED LEAVE_OUT)
  string(REGEX MATCHALL "(^|\n)${LEAVE_OUT}:[^\n]*" left_out "${expected}")
  string(REGEX REPLACE "(^|\n)${LEAVE_OUT}:[^\n]*" "" expected "${expected}")
  string(REGEX MATCH "([0-9]+) passed, ([0-9]+) failed\n$" summary "${expected}")
  set(passed ${CMAKE_MATCH_1})
  set(failed ${CMAKE_MATCH_2})
  if(left_out)
    math(EXPR failed "${failed} - 1")
  else()
    math(EXPR passed "${passed} - 1")
  endif()
  string(REPLACE "${summary}" "${passed} passed, ${failed} failed\n" expected "${expected}")
endif()
if(NOT output STREQUAL expected)
  message(FATAL_ERROR "The runner printed:\n${output}\nexpected:\n${expected}\n${errors}")
endif()
if(NOT status STREQUAL "1")
  message(FATAL_ERROR "The runner exited with ${status}, expected 1\n${errors}")
endif()
