# SPDX-License-Identifier: GPL-3.0-or-later
# The application icon as PNG at every size the hicolor theme looks in, drawn from the SVG by
# rsvg-convert (librsvg2-bin), beside the SVG itself for desktops that scale.
find_program(KALVORA_RSVG_CONVERT rsvg-convert REQUIRED)

set(kalvora_icon_svg ${PROJECT_SOURCE_DIR}/share/desktop/org.ostrel.Kalvora3.svg)
set(kalvora_icon_pngs)
foreach(size 16 22 24 32 48 64 128 256)
  set(png ${CMAKE_BINARY_DIR}/icons/${size}x${size}/org.ostrel.Kalvora3.png)
  add_custom_command(
    OUTPUT ${png}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/icons/${size}x${size}
    COMMAND ${KALVORA_RSVG_CONVERT} --width ${size} --height ${size} --output ${png} ${kalvora_icon_svg}
    DEPENDS ${kalvora_icon_svg}
    COMMENT "Drawing the ${size}x${size} icon"
    VERBATIM)
  list(APPEND kalvora_icon_pngs ${png})
  install(FILES ${png} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()
add_custom_target(icons ALL DEPENDS ${kalvora_icon_pngs})
install(FILES ${kalvora_icon_svg} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
