// SPDX-License-Identifier: MIT
#include "tests/support/build_paths.h"

namespace vorpelt::testing {

const std::string& source_dir() {
    static const std::string path = VORPELT_SOURCE_DIR;
    return path;
}

const std::string& binary_dir() {
    static const std::string path = VORPELT_BINARY_DIR;
    return path;
}

const std::string& cmake_command() {
    static const std::string path = VORPELT_CMAKE;
    return path;
}

const std::string& cpack_command() {
    static const std::string path = VORPELT_CPACK;
    return path;
}

}  // namespace vorpelt::testing
