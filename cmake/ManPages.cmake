# SPDX-License-Identifier: GPL-3.0-or-later
# Manual pages of the four commands on PATH, gzipped as Debian wants them: kalvora-search,
# kalvora-import and kalvora-install from their --help by help2man (with the sections of
# share/man/<name>.h2m), KALVORA3, which has only --help and --version, written by hand.
find_program(KALVORA_HELP2MAN help2man REQUIRED)
find_program(KALVORA_GZIP gzip REQUIRED)

set(man_source ${PROJECT_SOURCE_DIR}/share/man)
set(man_build ${CMAKE_BINARY_DIR}/man)
# help2man runs each program by the name it has on PATH, so that its usage line names that.
set(man_path ${man_build}/path)
set(man_pages)

# kalvora_generated_man_page(<command> <target> <summary>)
function(kalvora_generated_man_page command target summary)
  set(page ${man_build}/${command}.1)
  add_custom_command(
    OUTPUT ${page}.gz
    COMMAND ${CMAKE_COMMAND} -E make_directory ${man_path}
    COMMAND ${CMAKE_COMMAND} -E create_symlink $<TARGET_FILE:${target}> ${man_path}/${command}
    COMMAND ${CMAKE_COMMAND} -E env PATH=${man_path}:$ENV{PATH} QT_QPA_PLATFORM=offscreen
            ${KALVORA_HELP2MAN} --no-info --version-string=${PROJECT_VERSION} --name=${summary}
            --include=${man_source}/${command}.h2m --output=${page} ${command}
    COMMAND ${KALVORA_GZIP} -9nf ${page}
    DEPENDS ${target} ${man_source}/${command}.h2m
    COMMENT "Writing the manual page of ${command}"
    VERBATIM)
  set(man_pages ${man_pages} ${page}.gz PARENT_SCOPE)
endfunction()

kalvora_generated_man_page(kalvora-search kalvora-search "search a Kalvora run log")
kalvora_generated_man_page(kalvora-import kalvora-import "import runs from watches' files into a Kalvora run log")
kalvora_generated_man_page(kalvora-install installer "install what an installation script lists")

set(page ${man_build}/KALVORA3.1)
add_custom_command(
  OUTPUT ${page}.gz
  COMMAND ${CMAKE_COMMAND} -E copy ${man_source}/KALVORA3.1 ${page}
  COMMAND ${KALVORA_GZIP} -9nf ${page}
  DEPENDS ${man_source}/KALVORA3.1
  COMMENT "Compressing the manual page of KALVORA3"
  VERBATIM)
list(APPEND man_pages ${page}.gz)

add_custom_target(man_pages ALL DEPENDS ${man_pages})
install(FILES ${man_pages} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
