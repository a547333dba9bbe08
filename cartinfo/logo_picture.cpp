// SPDX-License-Identifier: MIT
#include "cartinfo/logo_picture.h"

namespace vorpelt {

// The picture is two bands of four rows. Within a band every 4x4 block of pixels is two
// bytes, one nibble per row, the high nibble first and its high bit leftmost; the
// blocks follow each other from left to right.
LogoPicture logo_picture(std::span<const uint8_t, LOGO_BYTES> bytes) {
    constexpr int BAND_BYTES = LOGO_BYTES / 2;
    LogoPicture picture{};
    for (int index = 0; index < LOGO_BYTES; ++index) {
        const int band = index / BAND_BYTES;
        const int in_band = index % BAND_BYTES;
        const int left = (in_band / 2) * 4;
        const int top = band * 4 + (in_band % 2) * 2;
        const unsigned byte = bytes[static_cast<size_t>(index)];
        for (int bit = 0; bit < 8; ++bit) {
            const int row = top + (bit < 4 ? 0 : 1);
            const int column = left + bit % 4;
            picture[static_cast<size_t>(row)][static_cast<size_t>(column)] =
                ((byte >> (7 - bit)) & 1U) != 0;
        }
    }
    return picture;
}

}  // namespace vorpelt
