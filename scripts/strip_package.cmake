# SPDX-License-Identifier: GPL-3.0-or-later
# Run by CPack on the staged package tree: strips the programs the way Debian's
# dh_strip does, which CPack's own strip does not (it leaves .comment and .note).
file(GLOB_RECURSE files LIST_DIRECTORIES false "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/*")
set(programs ${files})
list(FILTER programs INCLUDE REGEX "/bin/[^/]+$")
if(NOT programs)
  message(FATAL_ERROR "no program to strip in ${CPACK_TEMPORARY_INSTALL_DIRECTORY}")
endif()
foreach(program ${programs})
  execute_process(COMMAND strip --remove-section=.comment --remove-section=.note
                          --strip-unneeded "${program}" COMMAND_ERROR_IS_FATAL ANY)
endforeach()
