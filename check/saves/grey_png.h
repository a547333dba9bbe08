// SPDX-License-Identifier: MIT
// An 8-bit greyscale picture as a PNG file.
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace vorpelt::saves {

// Writes width x height grey levels (row by row) to name, through a temporary file beside
// it that takes the name only once the picture is whole. False, with the reason in error,
// when it could not be written, saying what the file of that name holds then.
bool write_grey_png(const std::string& name, int width, int height, std::span<const uint8_t> grey,
                    std::string& error);

}  // namespace vorpelt::saves
