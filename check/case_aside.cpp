// SPDX-License-Identifier: MIT
#include "check/case_aside.h"

#include <algorithm>
#include <cctype>

namespace vorpelt::check {

bool equal_case_aside(std::string_view a, std::string_view b) {
    return std::ranges::equal(a, b, [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) ==
               std::tolower(static_cast<unsigned char>(y));
    });
}

bool has_suffix(std::string_view name, std::initializer_list<const char*> suffixes) {
    return std::ranges::any_of(suffixes, [&](const char* suffix) {
        const std::string_view end(suffix);
        return name.size() >= end.size() &&
               equal_case_aside(name.substr(name.size() - end.size()), end);
    });
}

}  // namespace vorpelt::check
