// SPDX-License-Identifier: MIT
// Camera saves with pictures of known pixels, built as the camera lays them out: slot n's
// picture at 0x2000 + n * 0x1000, 16 x 14 tiles row by row, each tile 8 rows of a low-bit
// byte and a high-bit byte (bit 7 the leftmost pixel), and the album number less one of
// each slot at 0x11B2 + n (0xFF: free).
#pragma once

#include <cstdint>
#include <vector>

namespace vorpelt::testing {

inline constexpr std::size_t CAMERA_SAVE = 0x20000;

// The colour number (0 white to 3 black) of a test picture's pixel: every value in
// every position of a tile row, different in each slot.
inline int test_colour(int slot, int x, int y) {
    return (x + 3 * y + slot + x / 8 * y / 8) & 3;
}

inline std::vector<uint8_t> blank_camera_save() {
    std::vector<uint8_t> save(CAMERA_SAVE, 0x00);
    for (std::size_t slot = 0; slot < 30; ++slot)
        save[0x11B2 + slot] = 0xFF;
    return save;
}

// Puts slot's test picture in place and gives it the album number (from 1).
inline void put_test_photo(std::vector<uint8_t>& save, int slot, int number) {
    const std::size_t base = 0x2000 + static_cast<std::size_t>(slot) * 0x1000;
    for (int y = 0; y < 112; ++y) {
        for (int x = 0; x < 128; ++x) {
            const auto tile =
                static_cast<std::size_t>(y / 8) * 16 + static_cast<std::size_t>(x / 8);
            const std::size_t at = base + tile * 16 + static_cast<std::size_t>(y % 8) * 2;
            const int colour = test_colour(slot, x, y);
            const auto bit = static_cast<uint8_t>(0x80 >> (x % 8));
            if ((colour & 1) != 0) save[at] |= bit;
            if ((colour & 2) != 0) save[at + 1] |= bit;
        }
    }
    save[0x11B2 + static_cast<std::size_t>(slot)] = static_cast<uint8_t>(number - 1);
}

// The grey levels the test picture of slot shows.
inline std::vector<uint8_t> test_photo_grey(int slot) {
    static constexpr uint8_t GREYS[4] = {0xFF, 0xAA, 0x55, 0x00};
    std::vector<uint8_t> grey;
    for (int y = 0; y < 112; ++y) {
        for (int x = 0; x < 128; ++x)
            grey.push_back(GREYS[test_colour(slot, x, y)]);
    }
    return grey;
}

}  // namespace vorpelt::testing
