# SPDX-License-Identifier: MIT
# Installation and the Debian package: the deliverables and vorpelt-sim in bin, the
# manual pages in share/man.
get_property(VORPELT_DELIVERABLES GLOBAL PROPERTY VORPELT_DELIVERABLES)

install(TARGETS ${VORPELT_DELIVERABLES} vorpelt-sim RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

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

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME vorpelt)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "Vorpelt developers <vorpelt@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "Game Boy cartridge reader and flash writer for PC I/O port interfaces")
set(CPACK_PACKAGE_DESCRIPTION
    "Saves, verifies and analyses Game Boy cartridges, backs up and restores their battery RAM and programs flash cartridges, through a parallel-port reader, an 8255 I/O card or a GB-Xchanger. vorpelt-sim runs the same programs against a simulated PC.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
find_program(VORPELT_DPKG_SHLIBDEPS dpkg-shlibdeps)
if(VORPELT_DPKG_SHLIBDEPS)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
else()
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "libc6, libstdc++6, libgcc-s1")
endif()
include(CPack)
