# SPDX-License-Identifier: GPL-3.0-or-later
# kalvora_public_headers(<target> [PREFIX <folder>])
#
# Gives a library its own include directory holding its own headers and no others, so a
# target reaches a header only through a library it links: one that includes a header of a
# layer above it fails to compile. Each header among the target's sources is linked into
# <build>/include/<target>/<folder>/, which becomes the target's PUBLIC include directory;
# <folder> is the source folder relative to src/ (the spelling "platform/DriveMap.h") unless
# PREFIX names another. Call it after the library's sources are all listed.
function(kalvora_public_headers target)
  cmake_parse_arguments(ARG "" "PREFIX" "" ${ARGN})
  if(NOT ARG_PREFIX)
    file(RELATIVE_PATH ARG_PREFIX ${PROJECT_SOURCE_DIR}/src ${CMAKE_CURRENT_SOURCE_DIR})
  endif()
  set(root ${PROJECT_BINARY_DIR}/include/${target})
  # Start empty, so a header that left the library is no longer reachable through it.
  file(REMOVE_RECURSE ${root})
  get_target_property(sources ${target} SOURCES)
  foreach(source IN LISTS sources)
    if(source MATCHES "\\.h$")
      set(link ${root}/${ARG_PREFIX}/${source})
      get_filename_component(folder ${link} DIRECTORY)
      file(MAKE_DIRECTORY ${folder})
      file(CREATE_LINK ${CMAKE_CURRENT_SOURCE_DIR}/${source} ${link} SYMBOLIC)
    endif()
  endforeach()
  target_include_directories(${target} PUBLIC ${root})
  set_property(TARGET ${target} PROPERTY KALVORA_PUBLIC_HEADERS ON)
endfunction()

# kalvora_check_public_headers(<folder>)
#
# Stops the configuration when a library below the folder has no include directory of its
# own: its headers would be reachable by nobody, and the error would otherwise show as a
# missing header far from its cause.
function(kalvora_check_public_headers folder)
  get_property(targets DIRECTORY ${folder} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    get_target_property(exposed ${target} KALVORA_PUBLIC_HEADERS)
    if(type MATCHES "_LIBRARY$" AND NOT exposed)
      message(FATAL_ERROR "${target}: call kalvora_public_headers(${target}) after add_library "
                          "(cmake/PublicHeaders.cmake); there is no global include directory.")
    endif()
  endforeach()
  get_property(children DIRECTORY ${folder} PROPERTY SUBDIRECTORIES)
  foreach(child IN LISTS children)
    kalvora_check_public_headers(${child})
  endforeach()
endfunction()
