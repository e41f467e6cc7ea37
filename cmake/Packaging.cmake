# SPDX-License-Identifier: GPL-3.0-or-later
# The desktop's view of Kalvora (menu entry, icons, software-centre data), the manual pages,
# the documents, and the Debian package of everything "cmake --install" puts into a prefix.
include(GNUInstallDirs)
include(Icons)
include(ManPages)

set(kalvora_desktop ${PROJECT_SOURCE_DIR}/share/desktop)
install(FILES ${kalvora_desktop}/org.ostrel.Kalvora3.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${kalvora_desktop}/org.ostrel.Kalvora3.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# Debian's documents of the package: the licence in the machine-readable copyright format and
# the changelog, compressed as Debian policy asks (gzip -9n: no name or time stamp inside).
set(kalvora_doc ${CMAKE_INSTALL_DATADIR}/doc/kalvora3)
set(kalvora_changelog ${CMAKE_BINARY_DIR}/changelog.gz)
add_custom_command(
  OUTPUT ${kalvora_changelog}
  COMMAND ${KALVORA_GZIP} -9n --stdout ${PROJECT_SOURCE_DIR}/share/debian/changelog > ${kalvora_changelog}
  DEPENDS ${PROJECT_SOURCE_DIR}/share/debian/changelog
  COMMENT "Compressing the package's changelog")
add_custom_target(changelog ALL DEPENDS ${kalvora_changelog})
install(FILES ${PROJECT_SOURCE_DIR}/share/debian/copyright ${kalvora_changelog} ${PROJECT_SOURCE_DIR}/README.md
        DESTINATION ${kalvora_doc})
install(DIRECTORY ${PROJECT_SOURCE_DIR}/docs DESTINATION ${kalvora_doc})

set(CPACK_PACKAGE_NAME kalvora3)
set(CPACK_PACKAGE_VENDOR "Ostrel")
set(CPACK_PACKAGE_CONTACT "Kalvora maintainers <kalvora@ostrel.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Runner's pace and prediction tool, and a script-driven installer")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION}.0)
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
# The Qt and libmspack libraries the programs link, as dpkg-shlibdeps finds them.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-utils, fonts-dejavu-core")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "Kalvora 3.0 shows pace and speed for a run and predicts times and distances.\nIt keeps a run log with searches, statistics and graphs. The package also holds\nthe script-driven installer, started as kalvora-install.")
include(CPack)
