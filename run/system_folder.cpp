// SPDX-License-Identifier: MIT
#include "run/system_folder.h"

#include <cstdlib>
#include <string_view>

#include "run/in_place_write.h"

namespace vorpelt {
namespace {

bool at_or_below(std::string_view path, std::string_view folder) {
    return path.substr(0, folder.size()) == folder &&
           (path.size() == folder.size() || path[folder.size()] == '/');
}

}  // namespace

bool in_system_folder(const std::string& name) {
    char* real = realpath(folder_of(name).c_str(), nullptr);
    if (real == nullptr) return false;
    const std::string folder = real;
    std::free(real);
    if (at_or_below(folder, "/dev/shm")) return false;
    return at_or_below(folder, "/dev") || at_or_below(folder, "/proc") ||
           at_or_below(folder, "/sys");
}

}  // namespace vorpelt
