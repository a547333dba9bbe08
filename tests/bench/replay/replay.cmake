# SPDX-License-Identifier: MIT
# The floor's replay, shared by the benchmark and vorpelt_replay. tests/bench/baseline
# includes this file in an older tree too, so it names only what every tree has.
add_library(vorpelt_floor_replay STATIC EXCLUDE_FROM_ALL ${CMAKE_CURRENT_LIST_DIR}/floor_replay.cpp)
target_include_directories(vorpelt_floor_replay PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(vorpelt_floor_replay PUBLIC vorpelt_simhost)
add_executable(vorpelt_replay EXCLUDE_FROM_ALL ${CMAKE_CURRENT_LIST_DIR}/replay_main.cpp)
target_link_libraries(vorpelt_replay PRIVATE vorpelt_floor_replay)
