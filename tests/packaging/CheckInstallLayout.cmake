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
             share/man/man1/kalvora-import.1.gz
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
file(REMOVE_RECURSE ${PREFIX})
