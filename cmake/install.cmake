# SPDX-License-Identifier: MIT
# Installation and the Debian package: the deliverables, vorpelt-sim and vorpelt-check in
# bin, the manual pages in share/man, the shell completions in share/bash-completion, the
# timing diagrams in share/doc/vorpelt/waveforms.
get_property(VORPELT_DELIVERABLES GLOBAL PROPERTY VORPELT_DELIVERABLES)

install(TARGETS ${VORPELT_DELIVERABLES} vorpelt-sim vorpelt-check RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

# Every page in docs/ (vorpelt(7) and one page per program), compressed as Debian keeps
# them, into the folder of its section.
set(man_dir ${CMAKE_BINARY_DIR}/man)
file(GLOB man_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/docs/*.[1-9])
set(man_pages)
foreach(source IN LISTS man_sources)
  get_filename_component(page ${source} NAME)
  string(REGEX REPLACE "^.*\\.([1-9])$" "\\1" section ${page})
  add_custom_command(
    OUTPUT ${man_dir}/${page}.gz
    COMMAND ${CMAKE_COMMAND} -E make_directory ${man_dir}
    COMMAND gzip -9nc ${source} > ${man_dir}/${page}.gz
    DEPENDS ${source}
    VERBATIM)
  list(APPEND man_pages ${man_dir}/${page}.gz)
  install(FILES ${man_dir}/${page}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man${section})
endforeach()
add_custom_target(vorpelt_man_pages ALL DEPENDS ${man_pages})

# The timing diagrams that vorpelt-sim(1) points to.
file(GLOB waveform_pictures CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/docs/waveforms/*.svg)
install(FILES ${waveform_pictures} DESTINATION ${CMAKE_INSTALL_DOCDIR}/waveforms)

# Bash completion, one file per command name (links where programs share one), where
# bash-completion looks for it when a command is first completed.
file(GLOB completions CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/completion/*)
install(FILES ${completions} DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions)

include(${CMAKE_CURRENT_LIST_DIR}/debian_package.cmake)
