# SPDX-License-Identifier: GPL-3.0-or-later
# cmake -DROOT=<folder> -P CheckIncludes.cmake
#
# Refuses quoted includes that the compiler would resolve beside the including file rather
# than through a linked library's include directory: "../installer/core/InstallerUi.h",
# "./Header.h" or a bare "Header.h". Those would pass the layer rule unseen.
cmake_minimum_required(VERSION 3.25)
if(NOT ROOT)
  message(FATAL_ERROR "usage: cmake -DROOT=<source folder> -P CheckIncludes.cmake")
endif()
file(GLOB_RECURSE sources ${ROOT}/*.h ${ROOT}/*.cpp)
set(problems)
foreach(source IN LISTS sources)
  file(STRINGS ${source} includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
  foreach(line IN LISTS includes)
    string(REGEX MATCH "\"[^\"]*\"" name "${line}")
    if(name MATCHES "(^\"|/)\\.\\.?/" OR NOT name MATCHES "/")
      file(RELATIVE_PATH relative ${ROOT} ${source})
      list(APPEND problems "${relative}: #include ${name}")
    endif()
  endforeach()
endforeach()
if(problems)
  list(JOIN problems "\n  " text)
  message(FATAL_ERROR "Include headers by their library's path (\"folder/Header.h\"), not relative to the file:\n  ${text}")
endif()
list(LENGTH sources count)
message(STATUS "No relative includes in ${count} files.")
