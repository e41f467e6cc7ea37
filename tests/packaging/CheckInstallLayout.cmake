# SPDX-License-Identifier: GPL-3.0-or-later
cmake_minimum_required(VERSION 3.25)
# "cmake --install" of the build tree into a scratch prefix: the usual layout, the installer
# out of PATH, the wrapper on PATH finding it, the help pages where the installed Kalvora
# looks for them. Run with -DBUILD_DIR=<build tree> -DPREFIX=<scratch folder>.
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

execute_process(COMMAND ${PREFIX}/bin/kalvora-install --version OUTPUT_VARIABLE version RESULT_VARIABLE result)
if(NOT result EQUAL 0 OR NOT version MATCHES "^install 3\\.0")
  message(FATAL_ERROR "the wrapper did not start the installer: ${result} ${version}")
endif()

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
