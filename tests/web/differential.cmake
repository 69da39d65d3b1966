# SPDX-License-Identifier: GPL-3.0-or-later
# Pipes the native reference's calculations into the Node driver:
#   cmake -DREFERENCE=... -DNODE=... -DDRIVER=... -DMODULE=... -DCASES=n [-DSEED=s]
#         -P differential.cmake
if(NOT DEFINED SEED)
  set(SEED 20)
endif()
execute_process(
  COMMAND ${REFERENCE} ${CASES} ${SEED}
  COMMAND ${NODE} ${DRIVER} ${MODULE}
  RESULTS_VARIABLE results)
if(NOT results STREQUAL "0;0")
  message(FATAL_ERROR "exit statuses of the reference and the driver: ${results}")
endif()
