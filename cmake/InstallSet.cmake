# SPDX-License-Identifier: GPL-3.0-or-later
# Kalvora's installation set (DISK1, DISK2) in build/installset, made from the built program,
# help pages and starter settings by scripts/make-installset.sh. Needs mscompress and
# ImageMagick's convert.
find_program(KALVORA_MSCOMPRESS mscompress)
find_program(KALVORA_CONVERT convert)
if(NOT KALVORA_MSCOMPRESS OR NOT KALVORA_CONVERT)
  message(STATUS "No installation set: mscompress or ImageMagick is missing (scripts/setup.sh)")
  return()
endif()

set(KALVORA_INSTALLSET_DIR ${CMAKE_BINARY_DIR}/installset)
set(installset_source ${PROJECT_SOURCE_DIR}/share/installset)
file(GLOB installset_pages CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/share/help/kalvora3/*.html)
add_custom_command(
  OUTPUT ${KALVORA_INSTALLSET_DIR}/DISK1/install.inf
  COMMAND ${PROJECT_SOURCE_DIR}/scripts/make-installset.sh ${KALVORA_INSTALLSET_DIR}
          $<TARGET_FILE:KALVORA3> ${PROJECT_SOURCE_DIR}/share/help/kalvora3 ${installset_source}
          ${PROJECT_SOURCE_DIR}/share/settings/KALVORA3.INI
  DEPENDS KALVORA3 ${PROJECT_SOURCE_DIR}/scripts/make-installset.sh ${installset_source}/install.inf.in
          ${PROJECT_SOURCE_DIR}/share/settings/KALVORA3.INI
          ${installset_source}/install.html ${installset_pages}
  COMMENT "Making the installation set in ${KALVORA_INSTALLSET_DIR}")
add_custom_target(installset ALL DEPENDS ${KALVORA_INSTALLSET_DIR}/DISK1/install.inf)
