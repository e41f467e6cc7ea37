# SPDX-License-Identifier: GPL-3.0-or-later
cmake_minimum_required(VERSION 3.25)
# The Debian package as "cpack" makes it from the build tree, into a scratch folder: lintian
# finds no error and no warning in it, and it holds the manual pages and the icons.
# Run with -DBUILD_DIR=<build tree> -DOUT=<scratch folder> -DLINTIAN=<lintian>.
file(REMOVE_RECURSE ${OUT})
execute_process(COMMAND cpack --config ${BUILD_DIR}/CPackConfig.cmake -B ${OUT}
                RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
file(GLOB package ${OUT}/*.deb)
if(NOT result EQUAL 0 OR NOT package)
  message(FATAL_ERROR "cpack failed: ${result}\n${output}")
endif()

execute_process(COMMAND ${LINTIAN} --fail-on error,warning ${package}
                RESULT_VARIABLE result OUTPUT_VARIABLE hints ERROR_VARIABLE hints)
if(NOT result EQUAL 0 OR hints MATCHES "(^|\n)[EW]: ")
  message(FATAL_ERROR "lintian on ${package}:\n${hints}")
endif()

execute_process(COMMAND dpkg-deb --contents ${package} OUTPUT_VARIABLE contents)
foreach(path ./usr/share/man/man1/KALVORA3.1.gz ./usr/share/man/man1/kalvora-search.1.gz
             ./usr/share/man/man1/kalvora-import.1.gz ./usr/bin/kalvora-import
             ./usr/share/man/man1/kalvora-install.1.gz ./usr/share/doc/kalvora3/copyright
             ./usr/share/doc/kalvora3/changelog.gz ./usr/share/icons/hicolor/16x16/apps/org.ostrel.Kalvora3.png
             ./usr/share/icons/hicolor/256x256/apps/org.ostrel.Kalvora3.png)
  string(FIND "${contents}" " ${path}\n" found)
  if(found EQUAL -1)
    message(FATAL_ERROR "missing from the package: ${path}")
  endif()
endforeach()
file(REMOVE_RECURSE ${OUT})
