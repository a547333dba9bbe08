# SPDX-License-Identifier: MIT
# The Debian package (`make package`): metadata that lintian accepts, the licence as a
# machine-readable copyright file, and the package's changelog. The changelog's latest
# entry is the one place that names the package revision and its maintainer.
set(changelog_source ${CMAKE_SOURCE_DIR}/packaging/changelog)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${changelog_source}
                                                              ${CMAKE_SOURCE_DIR}/LICENSE)
file(STRINGS ${changelog_source} changelog_lines)
list(GET changelog_lines 0 changelog_head)
if(NOT changelog_head MATCHES "^vorpelt \\(([^-)]+)-([^)]+)\\) ")
  message(FATAL_ERROR "packaging/changelog: the first line names no version: ${changelog_head}")
endif()
if(NOT CMAKE_MATCH_1 STREQUAL PROJECT_VERSION)
  message(FATAL_ERROR "packaging/changelog: the latest entry is ${CMAKE_MATCH_1}, "
                      "the project ${PROJECT_VERSION}; add an entry for this version")
endif()
set(package_release ${CMAKE_MATCH_2})
list(FILTER changelog_lines INCLUDE REGEX "^ -- ")
list(GET changelog_lines 0 changelog_trailer)
string(REGEX REPLACE "^ -- (.*>)  .*$" "\\1" VORPELT_MAINTAINER "${changelog_trailer}")

# The copyright file carries LICENSE's text below its own header, so the two cannot
# differ: the title and copyright line go, the rest is indented, blank lines become ".".
file(READ ${CMAKE_SOURCE_DIR}/LICENSE licence)
string(REGEX MATCH "Copyright \\(c\\) ([^\n]*)" copyright_line "${licence}")
set(VORPELT_COPYRIGHT ${CMAKE_MATCH_1})
string(REGEX REPLACE "^[^\n]*\n\n[^\n]*\n\n" "" licence "${licence}")
string(REGEX REPLACE "\n$" "" licence "${licence}")
string(REGEX REPLACE "\n\n" "\n.\n" licence "${licence}")
string(REPLACE "\n" "\n " licence "${licence}")
set(VORPELT_LICENSE_TEXT " ${licence}")
set(doc_dir ${CMAKE_BINARY_DIR}/doc)
configure_file(${CMAKE_SOURCE_DIR}/packaging/copyright.in ${doc_dir}/copyright @ONLY)

add_custom_command(
  OUTPUT ${doc_dir}/changelog.Debian.gz
  COMMAND gzip -9nc ${changelog_source} > ${doc_dir}/changelog.Debian.gz
  DEPENDS ${changelog_source}
  VERBATIM)
add_custom_target(vorpelt_package_docs ALL DEPENDS ${doc_dir}/changelog.Debian.gz)
install(FILES ${doc_dir}/copyright ${doc_dir}/changelog.Debian.gz
        DESTINATION ${CMAKE_INSTALL_DOCDIR})
# Static programs bring overrides of their own.
set(overrides_sources ${CMAKE_SOURCE_DIR}/packaging/lintian-overrides)
if(VORPELT_STATIC)
  list(APPEND overrides_sources ${CMAKE_SOURCE_DIR}/packaging/lintian-overrides-static)
endif()
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${overrides_sources})
set(overrides_text "")
foreach(source IN LISTS overrides_sources)
  file(READ ${source} text)
  string(APPEND overrides_text "${text}")
endforeach()
file(WRITE ${doc_dir}/lintian-overrides "${overrides_text}")
install(FILES ${doc_dir}/lintian-overrides
        DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides RENAME vorpelt)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME vorpelt)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_DEBIAN_PACKAGE_RELEASE ${package_release})
set(CPACK_PACKAGE_CONTACT ${VORPELT_MAINTAINER})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "read and write Game Boy cartridges through PC I/O ports")
# One paragraph per blank line; CPack indents the lines as the control file needs.
set(CPACK_PACKAGE_DESCRIPTION
    "Vorpelt saves a Game Boy cartridge's ROM into a file and checks its
checksum, verifies a cartridge against a file, shows any 256-byte page,
analyses the header of a cartridge or of a ROM image, backs up, restores,
compares and fills the battery RAM that holds the save games, saves 64-in-1
modules, and identifies, erases and programs flash cartridges, Nintendo's
32-Mbit flash cartridges among them.

It comes as one program per interface: vorpelt-lpt and vorpelt-lptb for the
cartridge reader on a parallel port in its two wirings, vorpelt-io48 and
vorpelt-io56 for the IO-48 and IO-56 8255 programming cards, and vorpelt-xc
for the Bung GB-Xchanger on an EPP or a standard parallel port. The
parallel-port programs use the kernel's ppdev devices where they exist;
direct port I/O needs root or CAP_SYS_RAWIO.

vorpelt-sim runs any of them against a simulated PC, interface and
cartridge, so that everything can be tried and traced without hardware.

vorpelt-check tells whether a saved ROM file is a good dump: its header
and global checksums, its length, its CRC32, MD5, SHA-1 and SHA-256, and
the entry of a dump database (Logiqx XML or ClrMamePro text, plain or in
a zip, 7-Zip or gzip file) that it matches, also for ROMs inside archives.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_PACKAGE_SECTION electronics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# A 32-bit x86 tree makes the i386 package, also on an amd64 machine.
if(VORPELT_I386)
  set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE i386)
endif()
# Static programs depend on no library.
find_program(VORPELT_DPKG_SHLIBDEPS dpkg-shlibdeps)
if(VORPELT_DPKG_SHLIBDEPS AND NOT VORPELT_STATIC)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
elseif(NOT VORPELT_STATIC)
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "libc6, libstdc++6, libgcc-s1, zlib1g, libnettle8, libpugixml1v5, libarchive13")
endif()
include(CPack)
