// SPDX-License-Identifier: MIT
#include "tests/support/test_roms.h"

#include <cstdlib>
#include <filesystem>
#include <string_view>

#include "tests/support/build_paths.h"

namespace vorpelt::testing {

const std::string& test_roms() {
    static const std::string path = source_dir() + "/../shared/roms/";
    return path;
}

// The folder comes whole or not at all: one of its ROMs stands for it.
bool have_test_roms() {
    return std::filesystem::exists(test_roms() + "cpu_instrs.gb");
}

bool in_ci() {
    const char* ci = std::getenv("CI");
    return ci != nullptr && std::string_view(ci) == "true";
}

}  // namespace vorpelt::testing
