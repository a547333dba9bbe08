# SPDX-License-Identifier: MIT
# vorpelt-gui, the Qt 6 window over the programs. It is left out of the static (32-bit)
# build, and of a build without Qt; the test command's tree must have it.
option(VORPELT_GUI "Build vorpelt-gui (Qt 6 Widgets)" ON)
set(VORPELT_GUI_BUILT FALSE)
if(VORPELT_GUI AND NOT VORPELT_STATIC AND NOT VORPELT_I386)
  find_package(Qt6 6.2 QUIET COMPONENTS Widgets Svg SvgWidgets Test)
  if(NOT Qt6_FOUND AND VORPELT_TESTS AND VORPELT_WERROR)
    message(FATAL_ERROR "vorpelt-gui needs qt6-base-dev and qt6-svg-dev")
  endif()
  # The window's translations are built with lrelease (qt6-l10n-tools); a tree that tests
  # them checks them with lupdate too.
  find_program(VORPELT_LRELEASE NAMES lrelease HINTS /usr/lib/qt6/bin)
  find_program(VORPELT_LUPDATE NAMES lupdate HINTS /usr/lib/qt6/bin)
  if(Qt6_FOUND AND VORPELT_TESTS AND VORPELT_WERROR AND NOT (VORPELT_LRELEASE AND VORPELT_LUPDATE))
    message(FATAL_ERROR "vorpelt-gui's translations need qt6-l10n-tools")
  endif()
  if(Qt6_FOUND)
    set(VORPELT_GUI_BUILT TRUE)
  else()
    message(STATUS "Qt 6 not found: vorpelt-gui is not built")
  endif()
endif()

if(VORPELT_GUI_BUILT)
  file(GLOB gui_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/gui/*.cpp ${CMAKE_SOURCE_DIR}/gui/*.h)
  list(FILTER gui_sources EXCLUDE REGEX ".*/main\\.cpp$")
  add_library(vorpelt_gui STATIC ${gui_sources})
  set_target_properties(vorpelt_gui PROPERTIES AUTOMOC ON)
  target_include_directories(vorpelt_gui PUBLIC ${CMAKE_SOURCE_DIR})
  target_link_libraries(vorpelt_gui PUBLIC vorpelt_cartinfo vorpelt_saves Qt6::Widgets Qt6::SvgWidgets)
  # A layer as the others are: its link edges are held to the README's table, and its
  # program shows that every call it makes is to a layer it links.
  vorpelt_layer(vorpelt_gui gui)
  if(NOT VORPELT_FUZZ)
    add_executable(vorpelt_layer_gui ${VORPELT_LAYER_MAIN})
    target_link_libraries(vorpelt_layer_gui PRIVATE "$<LINK_LIBRARY:WHOLE_ARCHIVE,vorpelt_gui>")
  endif()

  # The translations travel inside the program; without lrelease the window speaks
  # English only.
  file(GLOB gui_ts_files CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/gui/translations/*.ts)
  if(VORPELT_LRELEASE)
    set(gui_qm_files "")
    foreach(ts ${gui_ts_files})
      get_filename_component(qm_name ${ts} NAME_WE)
      set(qm ${CMAKE_BINARY_DIR}/translations/${qm_name}.qm)
      add_custom_command(
        OUTPUT ${qm}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/translations
        COMMAND ${VORPELT_LRELEASE} -silent ${ts} -qm ${qm}
        DEPENDS ${ts}
        VERBATIM)
      list(APPEND gui_qm_files ${qm})
    endforeach()
    set_source_files_properties(${gui_qm_files} PROPERTIES GENERATED TRUE)
    qt_add_resources(vorpelt_gui translations PREFIX /translations
                     BASE ${CMAKE_BINARY_DIR}/translations FILES ${gui_qm_files})
  else()
    message(STATUS "lrelease not found: vorpelt-gui is built without its translations")
  endif()
  # `cmake --build B --target vorpelt_gui_lupdate` brings the .ts files up to date with
  # the sources; the test of the translations fails until then.
  if(VORPELT_LUPDATE)
    add_custom_target(
      vorpelt_gui_lupdate
      COMMAND ${VORPELT_LUPDATE} -silent -locations none -no-obsolete -I ${CMAKE_SOURCE_DIR}
              ${CMAKE_SOURCE_DIR}/gui
              -ts ${gui_ts_files}
      VERBATIM)
  endif()

  add_executable(vorpelt-gui gui/main.cpp)
  target_link_libraries(vorpelt-gui PRIVATE vorpelt_gui)
  target_compile_definitions(vorpelt-gui PRIVATE VORPELT_VERSION="${PROJECT_VERSION}")

  if(VORPELT_TESTS)
    file(GLOB gui_test_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/gui/*.cpp
         ${CMAKE_SOURCE_DIR}/tests/gui/*.h)
    # The paths come from the one source that is compiled with them.
    list(APPEND gui_test_sources ${CMAKE_SOURCE_DIR}/tests/support/build_paths.cpp
         ${CMAKE_SOURCE_DIR}/tests/support/test_roms.cpp)
    add_executable(vorpelt_gui_tests ${gui_test_sources})
    set_target_properties(vorpelt_gui_tests PROPERTIES AUTOMOC ON)
    target_link_libraries(vorpelt_gui_tests PRIVATE vorpelt_gui Qt6::Test)
    add_dependencies(vorpelt_gui_tests vorpelt-sim vorpelt-check vorpelt-gui)
    add_test(NAME GuiWindow COMMAND vorpelt_gui_tests)
    set_tests_properties(GuiWindow PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
  endif()
endif()

# The window's cost to a run (`make bench`).
if(VORPELT_GUI_BUILT)
  find_package(benchmark QUIET)
  if(benchmark_FOUND)
    add_executable(vorpelt_gui_bench EXCLUDE_FROM_ALL
                   ${CMAKE_SOURCE_DIR}/tests/bench/gui/gui_save_bench.cpp
                   ${CMAKE_SOURCE_DIR}/tests/gui/scripted_questions.h)
    target_link_libraries(vorpelt_gui_bench PRIVATE vorpelt_gui vorpelt_sim Qt6::Test
                          benchmark::benchmark)
    target_compile_definitions(vorpelt_gui_bench PRIVATE VORPELT_BINARY_DIR="${CMAKE_BINARY_DIR}")
    add_dependencies(vorpelt_gui_bench vorpelt-sim vorpelt-check)
    if(TARGET vorpelt_bench)
      add_dependencies(vorpelt_bench vorpelt_gui_bench)
    endif()
  endif()
endif()

# The window is a package of its own, so that the programs' package needs no Qt: its
# files are a component that a plain install leaves out (cmake --install --component gui).
if(VORPELT_GUI_BUILT)
  install(TARGETS vorpelt-gui RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT gui
          EXCLUDE_FROM_ALL)
  set(gui_packaging ${CMAKE_SOURCE_DIR}/packaging/gui)
  install(FILES ${gui_packaging}/vorpelt-gui.desktop
          DESTINATION ${CMAKE_INSTALL_DATADIR}/applications COMPONENT gui EXCLUDE_FROM_ALL)
  install(FILES ${gui_packaging}/vorpelt-gui.svg
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps COMPONENT gui
          EXCLUDE_FROM_ALL)
  install(FILES ${gui_packaging}/vorpelt-gui.metainfo.xml
          DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo RENAME org.vorpelt.gui.metainfo.xml
          COMPONENT gui EXCLUDE_FROM_ALL)
  add_custom_command(
    OUTPUT ${CMAKE_BINARY_DIR}/man/vorpelt-gui.1.gz
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/man
    COMMAND gzip -9nc ${gui_packaging}/vorpelt-gui.1 > ${CMAKE_BINARY_DIR}/man/vorpelt-gui.1.gz
    DEPENDS ${gui_packaging}/vorpelt-gui.1
    VERBATIM)
  add_custom_target(vorpelt_gui_man_page ALL DEPENDS ${CMAKE_BINARY_DIR}/man/vorpelt-gui.1.gz)
  install(FILES ${CMAKE_BINARY_DIR}/man/vorpelt-gui.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1
          COMPONENT gui EXCLUDE_FROM_ALL)
endif()
