# SPDX-License-Identifier: MIT
# The Debian package (`make package`), with the same files as the source package in
# debian/ builds: the changelog's latest entry names the package revision and its
# maintainer, debian/control the section, priority and description, debian/copyright the
# licence. The files a Debian package adds to the upstream install (its copyright,
# changelogs, README and lintian overrides) are an install component of their own, which
# only the package takes. The upstream tarball (`make dist`) has no debian/, and no
# package to make.
set(changelog_source ${CMAKE_SOURCE_DIR}/debian/changelog)
set(control_source ${CMAKE_SOURCE_DIR}/debian/control)
set(copyright_source ${CMAKE_SOURCE_DIR}/debian/copyright)
if(NOT EXISTS ${changelog_source})
  message(STATUS "No debian/ in this tree: `make package` is not available")
  return()
endif()
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${changelog_source}
                                                              ${control_source})
file(STRINGS ${changelog_source} changelog_lines)
list(GET changelog_lines 0 changelog_head)
if(NOT changelog_head MATCHES "^vorpelt \\(([^-)]+)-([^)]+)\\) ")
  message(FATAL_ERROR "debian/changelog: the first line names no version: ${changelog_head}")
endif()
if(NOT CMAKE_MATCH_1 STREQUAL PROJECT_VERSION)
  message(FATAL_ERROR "debian/changelog: the latest entry is ${CMAKE_MATCH_1}, "
                      "the project ${PROJECT_VERSION}; add an entry for this version")
endif()
set(package_release ${CMAKE_MATCH_2})
list(FILTER changelog_lines INCLUDE REGEX "^ -- ")
list(GET changelog_lines 0 changelog_trailer)
string(REGEX REPLACE "^ -- (.*>)  .*$" "\\1" VORPELT_MAINTAINER "${changelog_trailer}")

# The binary package's stanza: its fields, and the description's continuation lines
# back to paragraphs (" ." a blank line), which CPack indents again.
file(READ ${control_source} control)
string(REGEX MATCH "\nPackage: vorpelt\n.*" package_stanza "${control}")
string(REGEX REPLACE "\n\n.*" "" package_stanza "${package_stanza}")
string(REGEX MATCH "\nDescription: ([^\n]*)" unused "${package_stanza}")
set(package_summary "${CMAKE_MATCH_1}")
string(REGEX REPLACE "^.*\nDescription: [^\n]*\n" "" package_description "${package_stanza}")
string(REGEX REPLACE "(^|\n) \\.(\n|$)" "\\1\\2" package_description "${package_description}")
string(REGEX REPLACE "(^|\n) " "\\1" package_description "${package_description}")
string(REGEX MATCH "\nSection: ([^\n]*)" unused "${control}")
set(package_section "${CMAKE_MATCH_1}")
string(REGEX MATCH "\nPriority: ([^\n]*)" unused "${control}")
set(package_priority "${CMAKE_MATCH_1}")
string(REGEX MATCH "\nHomepage: ([^\n]*)" unused "${control}")
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${CMAKE_MATCH_1}")

# output: the sources one after the other, made again when one of them changes.
function(vorpelt_concatenate output)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${ARGN})
  set(all "")
  foreach(source IN LISTS ARGN)
    file(READ ${source} text)
    string(APPEND all "${text}")
  endforeach()
  file(WRITE ${output} "${all}")
endfunction()

set(doc_dir ${CMAKE_BINARY_DIR}/doc)
# Static programs hold the libraries' code: their licences go into the copyright file.
set(copyright_sources ${copyright_source})
if(VORPELT_STATIC)
  list(APPEND copyright_sources ${CMAKE_SOURCE_DIR}/packaging/copyright-static)
  include(${CMAKE_CURRENT_LIST_DIR}/built_using.cmake)
endif()
vorpelt_concatenate(${doc_dir}/copyright ${copyright_sources})

# What dh_installchangelogs, dh_installdocs and dh_compress make of the changelogs and the
# README; dh_lintian's overrides.
set(package_docs)
foreach(pair "debian/changelog;changelog.Debian.gz" "NEWS;changelog.gz" "README.md;README.md.gz")
  list(GET pair 0 source)
  list(GET pair 1 packed)
  add_custom_command(
    OUTPUT ${doc_dir}/${packed}
    COMMAND gzip -9nc ${CMAKE_SOURCE_DIR}/${source} > ${doc_dir}/${packed}
    DEPENDS ${CMAKE_SOURCE_DIR}/${source}
    VERBATIM)
  list(APPEND package_docs ${doc_dir}/${packed})
endforeach()
add_custom_target(vorpelt_package_docs ALL DEPENDS ${package_docs})
install(FILES ${doc_dir}/copyright ${package_docs} DESTINATION ${CMAKE_INSTALL_DOCDIR}
        COMPONENT debian EXCLUDE_FROM_ALL)
# Static programs bring overrides of their own.
set(overrides_sources ${CMAKE_SOURCE_DIR}/debian/vorpelt.lintian-overrides)
if(VORPELT_STATIC)
  list(APPEND overrides_sources ${CMAKE_SOURCE_DIR}/packaging/lintian-overrides-static)
endif()
vorpelt_concatenate(${doc_dir}/lintian-overrides ${overrides_sources})
install(FILES ${doc_dir}/lintian-overrides
        DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides RENAME vorpelt
        COMPONENT debian EXCLUDE_FROM_ALL)

set(CPACK_GENERATOR DEB)
set(CPACK_INSTALL_CMAKE_PROJECTS
    "${CMAKE_BINARY_DIR};vorpelt;Unspecified;/;${CMAKE_BINARY_DIR};vorpelt;debian;/")
set(CPACK_PACKAGE_NAME vorpelt)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_DEBIAN_PACKAGE_RELEASE ${package_release})
set(CPACK_PACKAGE_CONTACT ${VORPELT_MAINTAINER})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${package_summary}")
set(CPACK_PACKAGE_DESCRIPTION "${package_description}")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_PACKAGE_SECTION ${package_section})
set(CPACK_DEBIAN_PACKAGE_PRIORITY ${package_priority})
# CPack has no Built-Using field: it goes in as the line after Source, which CPack
# writes as it is given.
if(VORPELT_BUILT_USING)
  set(CPACK_DEBIAN_PACKAGE_SOURCE "vorpelt\nBuilt-Using: ${VORPELT_BUILT_USING}")
endif()
# A 32-bit x86 tree makes the i386 package, also on an amd64 machine.
if(VORPELT_I386)
  set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE i386)
endif()
# Static programs depend on no library.
find_program(VORPELT_DPKG_SHLIBDEPS dpkg-shlibdeps)
if(VORPELT_DPKG_SHLIBDEPS AND NOT VORPELT_STATIC)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
elseif(NOT VORPELT_STATIC)
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "libc6, libstdc++6, libgcc-s1, zlib1g, libnettle8, libexpat1, libarchive13, libpng16-16")
endif()
include(CPack)
