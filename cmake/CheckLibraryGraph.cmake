# SPDX-License-Identifier: GPL-3.0-or-later
# cmake -DGRAPH=<file> -P CheckLibraryGraph.cmake
#
# The shape of the library graph (see kalvora_write_library_graph), refused when
# - a logic library has Qt Widgets, Charts or PrintSupport in its link closure: windows
#   libraries are named *_windows, or are platform_widgets, settings_editors or mainwin;
# - pace links any Qt;
# - a Kalvora target links an installer_* library, or an installer target (installer_*, the
#   installer program) links a Kalvora library: the two programs share only platform*.
# Every broken rule is reported, then the script fails.
cmake_minimum_required(VERSION 3.25)
if(NOT GRAPH)
  message(FATAL_ERROR "usage: cmake -DGRAPH=<library graph file> -P CheckLibraryGraph.cmake")
endif()
file(STRINGS ${GRAPH} lines)
set(windows_pattern "_windows$|^platform_widgets$|^settings_editors$|^mainwin$")
set(widget_pattern "^Qt6::(Widgets|Charts|PrintSupport)$|^Qt6::(Widgets|Charts|PrintSupport)Private$")
set(targets)
foreach(line IN LISTS lines)
  string(REGEX MATCH "^[^\t]+" target "${line}")
  list(APPEND targets ${target})
endforeach()

function(is_installer target out)
  if(target MATCHES "^installer")
    set(${out} TRUE PARENT_SCOPE)
  else()
    set(${out} FALSE PARENT_SCOPE)
  endif()
endfunction()

set(problems)
foreach(line IN LISTS lines)
  string(FIND "${line}" "\t" tab)
  string(SUBSTRING "${line}" 0 ${tab} target)
  math(EXPR after "${tab} + 1")
  string(SUBSTRING "${line}" ${after} -1 closure)
  string(REPLACE "," ";" closure "${closure}")
  foreach(item IN LISTS closure)
    if(NOT target MATCHES "${windows_pattern}" AND item MATCHES "${widget_pattern}"
       AND NOT target MATCHES "^(KALVORA3|installer)$")
      list(APPEND problems "${target} is logic but links ${item}")
    endif()
    if(target STREQUAL "pace" AND item MATCHES "^Qt")
      list(APPEND problems "pace links ${item} (pace is standard C++ only)")
    endif()
    if(item IN_LIST targets AND NOT item MATCHES "^platform" AND NOT target MATCHES "^platform")
      is_installer(${target} target_installs)
      is_installer(${item} item_installs)
      if(target_installs AND NOT item_installs)
        list(APPEND problems "${target} is the installer's but links Kalvora's ${item}")
      elseif(item_installs AND NOT target_installs)
        list(APPEND problems "${target} is Kalvora's but links the installer's ${item}")
      endif()
    endif()
  endforeach()
endforeach()
if(problems)
  list(JOIN problems "\n  " text)
  message(FATAL_ERROR "The library graph breaks its rules:\n  ${text}")
endif()
list(LENGTH targets count)
message(STATUS "The library graph keeps its rules (${count} targets).")
