// SPDX-License-Identifier: MIT
// Where the tests find the tree they test, the programs built from it and CMake's tools.
// Only build_paths.cpp is compiled with the paths, so that the other test sources are
// the same in every clone and a compiler cache finds them.
#pragma once

#include <string>

namespace vorpelt::testing {

const std::string& source_dir();
const std::string& binary_dir();
const std::string& cmake_command();
const std::string& cpack_command();

}  // namespace vorpelt::testing
