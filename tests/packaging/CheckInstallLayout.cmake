# SPDX-License-Identifier: GPL-3.0-or-later
cmake_minimum_required(VERSION 3.25)
# "cmake --install" of the build tree into a scratch prefix: the usual layout, the installer
# out of PATH, the wrapper on PATH finding it, the help pages where the installed Kalvora
# looks for them, the programs' answers to --help and --version.
# Run with -DBUILD_DIR=<build tree> -DPREFIX=<scratch folder>.
file(REMOVE_RECURSE ${PREFIX})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${PREFIX}
                RESULT_VARIABLE result OUTPUT_QUIET)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "cmake --install failed: ${result}")
endif()

foreach(path bin/KALVORA3 bin/kalvora-search bin/kalvora-import bin/kalvora-install lib/kalvora3/install/kalvora-installer
             share/kalvora3/help/kalvora3/100.html share/applications/org.ostrel.Kalvora3.desktop
             share/metainfo/org.ostrel.Kalvora3.metainfo.xml
             share/icons/hicolor/scalable/apps/org.ostrel.Kalvora3.svg
             share/icons/hicolor/48x48/apps/org.ostrel.Kalvora3.png share/man/man1/kalvora-search.1.gz
             share/man/man1/kalvora-import.1.gz share/man/man1/kalvora-install.1.gz
             share/doc/kalvora3/copyright share/doc/kalvora3/docs/user-guide.md)
  if(NOT EXISTS ${PREFIX}/${path})
    message(FATAL_ERROR "missing from the installed prefix: ${path}")
  endif()
endforeach()
file(GLOB on_path RELATIVE ${PREFIX}/bin ${PREFIX}/bin/*)
if("install" IN_LIST on_path)
  message(FATAL_ERROR "a program named install is on PATH: ${PREFIX}/bin/install")
endif()

# Every program, started by its name from PATH, answers --help and --version in the terminal,
# without a display (no window opens), and its usage line names it so. The installer calls
# itself install in its messages.
set(no_display ${CMAKE_COMMAND} -E env --unset=DISPLAY --unset=WAYLAND_DISPLAY --unset=QT_QPA_PLATFORM
               "PATH=${PREFIX}/bin:$ENV{PATH}")
file(READ ${PREFIX}/share/metainfo/org.ostrel.Kalvora3.metainfo.xml metainfo)
foreach(program KALVORA3 kalvora-search kalvora-import kalvora-install)
  execute_process(COMMAND ${no_display} ${program} --help TIMEOUT 20
                  OUTPUT_VARIABLE help ERROR_VARIABLE help RESULT_VARIABLE result)
  if(NOT result EQUAL 0 OR NOT help MATCHES "^Usage: ${program} ")
    message(FATAL_ERROR "${program} --help (${result}) does not begin with its usage line:\n${help}")
  endif()
  execute_process(COMMAND ${no_display} ${program} --version TIMEOUT 20
                  OUTPUT_VARIABLE version ERROR_VARIABLE version RESULT_VARIABLE result)
  set(name ${program})
  if(program STREQUAL "kalvora-install")
    set(name install)
  endif()
  if(NOT result EQUAL 0 OR NOT version STREQUAL "${name} 3.0\n")
    message(FATAL_ERROR "${program} --version (${result}) does not print \"${name} 3.0\": ${version}")
  endif()
  string(FIND "${metainfo}" "<binary>${program}</binary>" provided)
  if(provided EQUAL -1)
    message(FATAL_ERROR "the AppStream file does not name ${program} among the programs it provides")
  endif()
endforeach()

# The usage lines name the command the user typed, not the program file behind the wrapper,
# and so does the manual's synopsis.
execute_process(COMMAND ${PREFIX}/bin/kalvora-install --help OUTPUT_VARIABLE help RESULT_VARIABLE result)
if(NOT result EQUAL 0 OR NOT help MATCHES "^Usage: kalvora-install \\[options\\] \\[SOURCE\\]\n  or:  kalvora-install --silent "
   OR help MATCHES "kalvora-installer")
  message(FATAL_ERROR "the installed help does not name kalvora-install:\n${help}")
endif()
execute_process(COMMAND gzip -dc ${PREFIX}/share/man/man1/kalvora-install.1.gz OUTPUT_VARIABLE page RESULT_VARIABLE result)
string(FIND "${page}" ".SH SYNOPSIS" from)
string(FIND "${page}" ".SH DESCRIPTION" to)
math(EXPR length "${to} - ${from}")
string(SUBSTRING "${page}" ${from} ${length} synopsis)
string(REGEX MATCHALL "\\.B kalvora-install\n" named "${synopsis}")
list(LENGTH named forms)
if(NOT result EQUAL 0 OR NOT forms EQUAL 4 OR synopsis MATCHES "installer" OR NOT synopsis MATCHES "--uninstall DEST")
  message(FATAL_ERROR "the manual's synopsis does not read as the command's usage:\n${synopsis}")
endif()
file(REMOVE_RECURSE ${PREFIX})
