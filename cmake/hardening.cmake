# SPDX-License-Identifier: MIT
# The programs run with root or CAP_SYS_RAWIO, so they are built as Debian builds its
# own packages: fortified libc calls, a stack protector, position-independent
# executables and a read-only relocation table bound at start (full RELRO). The flags
# come from dpkg-buildflags where it is installed, so they follow the distribution; the
# build type keeps deciding optimisation and debug information.
set(CMAKE_POSITION_INDEPENDENT_CODE ON)
include(CheckPIESupported)
check_pie_supported()

find_program(VORPELT_DPKG_BUILDFLAGS dpkg-buildflags)
set(hardening_compile)
set(hardening_link)
if(VORPELT_DPKG_BUILDFLAGS)
  foreach(kind CPPFLAGS CXXFLAGS LDFLAGS)
    # Run from the source folder, so that its -ffile-prefix-map keeps build paths out of
    # the binaries.
    execute_process(
      COMMAND ${CMAKE_COMMAND} -E env DEB_BUILD_MAINT_OPTIONS=hardening=+all
              ${VORPELT_DPKG_BUILDFLAGS} --get ${kind}
      WORKING_DIRECTORY ${CMAKE_SOURCE_DIR}
      OUTPUT_VARIABLE flags
      OUTPUT_STRIP_TRAILING_WHITESPACE
      RESULT_VARIABLE status)
    if(NOT status EQUAL 0)
      message(FATAL_ERROR "dpkg-buildflags --get ${kind} failed")
    endif()
    separate_arguments(flags UNIX_COMMAND "${flags}")
    list(FILTER flags EXCLUDE REGEX "^-(O.*|g.*)$")
    if(kind STREQUAL LDFLAGS)
      list(APPEND hardening_link ${flags})
    else()
      list(APPEND hardening_compile ${flags})
    endif()
  endforeach()
else()
  message(STATUS "dpkg-buildflags not found: the same hardening, spelt out")
  set(hardening_compile -D_FORTIFY_SOURCE=2 -fstack-protector-strong -Wformat
                        -Werror=format-security)
  set(hardening_link -Wl,-z,relro -Wl,-z,now)
endif()

# glibc refuses _FORTIFY_SOURCE without optimisation, and -Werror makes that fatal.
if(CMAKE_BUILD_TYPE STREQUAL "Debug")
  list(FILTER hardening_compile EXCLUDE REGEX "^-D_FORTIFY_SOURCE")
endif()
add_compile_options(${hardening_compile})
add_link_options(${hardening_link})
