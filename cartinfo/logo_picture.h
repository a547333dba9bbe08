// SPDX-License-Identifier: MIT
// The logo bytes of a cartridge header (0104-0133) as the 48x8 picture the console's
// boot code draws from them.
#pragma once

#include <array>
#include <cstdint>
#include <span>

namespace vorpelt {

inline constexpr int LOGO_WIDTH = 48;
inline constexpr int LOGO_HEIGHT = 8;
inline constexpr int LOGO_BYTES = 48;

// rows[y][x] is true where the pixel is dark.
using LogoPicture = std::array<std::array<bool, LOGO_WIDTH>, LOGO_HEIGHT>;

LogoPicture logo_picture(std::span<const uint8_t, LOGO_BYTES> bytes);

}  // namespace vorpelt
