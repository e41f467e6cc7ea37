# The desktop's view of Kalvora (menu entry, icon, software-centre data) and the Debian
# package of everything "cmake --install" puts into a prefix.
include(GNUInstallDirs)

set(kalvora_desktop ${PROJECT_SOURCE_DIR}/share/desktop)
install(FILES ${kalvora_desktop}/org.ostrel.Kalvora3.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${kalvora_desktop}/org.ostrel.Kalvora3.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${kalvora_desktop}/org.ostrel.Kalvora3.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)

set(CPACK_PACKAGE_NAME kalvora3)
set(CPACK_PACKAGE_VENDOR "Ostrel")
set(CPACK_PACKAGE_CONTACT "Kalvora maintainers <kalvora@localhost>")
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
