# SPDX-License-Identifier: GPL-3.0-or-later
cmake_minimum_required(VERSION 3.25)
# Every link and picture of the README and the guides that names a file of the tree (not a web
# address, not an anchor) finds it, and git does not ignore it: an ignored file is there in the
# tree it was made in and missing from every clone and every package.
# Run with -DSOURCE_DIR=<source tree> [-DGIT=<git>].
file(GLOB documents ${SOURCE_DIR}/README.md ${SOURCE_DIR}/docs/*.md)
set(faults)
foreach(document ${documents})
  file(READ ${document} text)
  get_filename_component(folder ${document} DIRECTORY)
  # Square brackets would split CMake's lists: mark the links, then drop the brackets.
  string(REPLACE "](" "<link>" text "${text}")
  string(REGEX REPLACE "[][;]" " " text "${text}")
  string(REGEX MATCHALL "<link>[^)# ]+" links "${text}")
  foreach(link ${links})
    string(SUBSTRING "${link}" 6 -1 target)
    if(target MATCHES "^[a-z]+:")
      continue()
    endif()
    file(RELATIVE_PATH shown ${SOURCE_DIR} ${document})
    if(NOT EXISTS ${folder}/${target})
      list(APPEND faults "${shown}: ${target} does not exist")
    elseif(GIT)
      execute_process(COMMAND ${GIT} -C ${SOURCE_DIR} check-ignore --quiet ${folder}/${target}
                      RESULT_VARIABLE ignored OUTPUT_QUIET ERROR_QUIET)
      if(ignored EQUAL 0)
        list(APPEND faults "${shown}: ${target} is ignored by git")
      endif()
    endif()
  endforeach()
endforeach()
if(faults)
  list(JOIN faults "\n" faults)
  message(FATAL_ERROR "links to files that a clone lacks:\n${faults}")
endif()
