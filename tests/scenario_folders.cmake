# SPDX-License-Identifier: GPL-3.0-or-later
# The folders of shared scenario files, for the tests of the window and of the page:
# every folder below ${AMPELORA_SHARED}/scenarios, into the variable named by OUT.
function(ampelora_scenario_folders out)
  file(GLOB paths LIST_DIRECTORIES true CONFIGURE_DEPENDS ${AMPELORA_SHARED}/scenarios/*)
  set(folders)
  foreach(path ${paths})
    if(IS_DIRECTORY ${path})
      list(APPEND folders ${path})
    endif()
  endforeach()
  set(${out} ${folders} PARENT_SCOPE)
endfunction()
