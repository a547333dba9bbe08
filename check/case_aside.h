// SPDX-License-Identifier: MIT
// File names compare case aside: FAT file systems and old tools upper-case them, and a
// database names its roms as their authors spelled them.
#pragma once

#include <initializer_list>
#include <string_view>

namespace vorpelt::check {

// The two are the same text, ASCII letters' case aside.
bool equal_case_aside(std::string_view a, std::string_view b);

// The name ends in one of the suffixes, case aside.
bool has_suffix(std::string_view name, std::initializer_list<const char*> suffixes);

}  // namespace vorpelt::check
