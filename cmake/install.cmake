# Installation and the Debian package: the deliverables and vorpelt-sim in bin, their
# manual pages (compressed, as Debian keeps them) in share/man/man1.
get_property(VORPELT_DELIVERABLES GLOBAL PROPERTY VORPELT_DELIVERABLES)

install(TARGETS ${VORPELT_DELIVERABLES} vorpelt-sim RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

set(man_dir ${CMAKE_BINARY_DIR}/man)
set(man_pages)
foreach(page vorpelt vorpelt-sim)
  add_custom_command(
    OUTPUT ${man_dir}/${page}.1.gz
    COMMAND ${CMAKE_COMMAND} -E make_directory ${man_dir}
    COMMAND gzip -9nc ${CMAKE_SOURCE_DIR}/docs/${page}.1 > ${man_dir}/${page}.1.gz
    DEPENDS ${CMAKE_SOURCE_DIR}/docs/${page}.1
    VERBATIM)
  list(APPEND man_pages ${man_dir}/${page}.1.gz)
endforeach()
# `man vorpelt-lpt` and the others open the shared page.
foreach(name IN LISTS VORPELT_DELIVERABLES)
  add_custom_command(
    OUTPUT ${man_dir}/${name}.1.gz
    COMMAND ${CMAKE_COMMAND} -E make_directory ${man_dir}
    COMMAND echo ".so man1/vorpelt.1" | gzip -9nc > ${man_dir}/${name}.1.gz
    VERBATIM)
  list(APPEND man_pages ${man_dir}/${name}.1.gz)
endforeach()
add_custom_target(vorpelt_man_pages ALL DEPENDS ${man_pages})
install(FILES ${man_pages} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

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
# A 32-bit x86 tree makes the i386 package, also on an amd64 machine.
if(VORPELT_I386)
  set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE i386)
endif()
# Static programs depend on no library.
find_program(VORPELT_DPKG_SHLIBDEPS dpkg-shlibdeps)
if(VORPELT_DPKG_SHLIBDEPS AND NOT VORPELT_STATIC)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
elseif(NOT VORPELT_STATIC)
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "libc6, libstdc++6, libgcc-s1")
endif()
include(CPack)
