// SPDX-License-Identifier: MIT
// Numeric option arguments: signed decimal, no hexadecimal form.
#pragma once

#include <cstdint>

namespace vorpelt {

// Leading blanks and tabs, an optional sign, digits up to the first non-digit; no digits
// give 0. The value is computed in wide unsigned arithmetic, so an overflowing number
// keeps its low bits; callers take the 16 or 8 bits they need.
uint64_t parse_decimal(const char* text);

inline uint16_t parse_decimal16(const char* text) {
    return static_cast<uint16_t>(parse_decimal(text));
}
inline uint8_t parse_decimal8(const char* text) {
    return static_cast<uint8_t>(parse_decimal(text));
}

}  // namespace vorpelt
