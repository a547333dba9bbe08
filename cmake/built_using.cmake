# SPDX-License-Identifier: MIT
# A statically linked package names, in Built-Using, the source packages whose code its
# programs hold (Debian policy 7.8): each library file the link takes is looked up with
# dpkg, so that the field follows the build machine's versions. Sets
# VORPELT_BUILT_USING, empty where dpkg cannot tell.
set(VORPELT_BUILT_USING "")
find_program(VORPELT_DPKG_QUERY dpkg-query)
if(NOT VORPELT_DPKG_QUERY)
  return()
endif()

# The C and C++ runtimes the compiler links, for the target's flags.
separate_arguments(compile_flags UNIX_COMMAND "${CMAKE_CXX_FLAGS}")
set(linked_files)
foreach(archive libc.a libstdc++.a libgcc.a)
  execute_process(COMMAND ${CMAKE_CXX_COMPILER} ${compile_flags} -print-file-name=${archive}
                  OUTPUT_VARIABLE path OUTPUT_STRIP_TRAILING_WHITESPACE)
  list(APPEND linked_files ${path})
endforeach()
# The libraries found for the link, and the header-only JSON library the checker takes in.
list(APPEND linked_files ${ZLIB_LIBRARIES} ${NETTLE_LIBRARY} ${VORPELT_LIBCAP} ${EXPAT_LIBRARIES}
     ${nlohmann_json_CONFIG} ${LibArchive_LIBRARIES} ${VORPELT_LIB_lzma} ${VORPELT_LIB_zstd}
     ${VORPELT_LIB_bz2} ${PNG_LIBRARIES})

set(sources)
foreach(file IN LISTS linked_files)
  file(REAL_PATH ${file} real)
  execute_process(COMMAND ${VORPELT_DPKG_QUERY} -S ${real} OUTPUT_VARIABLE owner
                  RESULT_VARIABLE status ERROR_QUIET OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(NOT status EQUAL 0)
    message(WARNING "Built-Using: no package holds ${real}")
    continue()
  endif()
  string(REGEX REPLACE ":? .*$" "" package "${owner}")
  execute_process(COMMAND ${VORPELT_DPKG_QUERY} -W "-f=\${source:Package} (= \${source:Version})"
                          ${package}
                  OUTPUT_VARIABLE source OUTPUT_STRIP_TRAILING_WHITESPACE)
  list(APPEND sources "${source}")
endforeach()
list(REMOVE_DUPLICATES sources)
list(SORT sources)
list(JOIN sources ", " VORPELT_BUILT_USING)
