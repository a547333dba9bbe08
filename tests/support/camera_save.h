// SPDX-License-Identifier: MIT
// Camera saves with pictures of known pixels, built as the camera lays them out: slot n's
// picture at 0x2000 + n * 0x1000, 16 x 14 tiles row by row, each tile 8 rows of a low-bit
// byte and a high-bit byte (bit 7 the leftmost pixel), and the album's index twice, at
// 0x11B2 and at 0x11D7: the album number less one of each slot (0xFF: free), "Magic", then
// an 8-bit sum started at 0x2F and an 8-bit exclusive or started at 0x15 of the numbers.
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

inline constexpr std::size_t CAMERA_INDEX_COPIES[2] = {0x11B2, 0x11D7};

// Gives slot the album number (from 1; 0 frees the slot) in both copies of the index,
// with the marker and the checksums that make them hold.
inline void set_album_number(std::vector<uint8_t>& save, int slot, int number) {
    for (const std::size_t index : CAMERA_INDEX_COPIES) {
        save[index + static_cast<std::size_t>(slot)] = static_cast<uint8_t>(number - 1);
        uint8_t sum = 0x2F;
        uint8_t parity = 0x15;
        for (std::size_t i = 0; i < 30; ++i) {
            sum = static_cast<uint8_t>(sum + save[index + i]);
            parity = static_cast<uint8_t>(parity ^ save[index + i]);
        }
        const char* marker = "Magic";
        for (std::size_t i = 0; i < 5; ++i)
            save[index + 30 + i] = static_cast<uint8_t>(marker[i]);
        save[index + 35] = sum;
        save[index + 36] = parity;
    }
}

// A camera's save with an empty album.
inline std::vector<uint8_t> blank_camera_save() {
    std::vector<uint8_t> save(CAMERA_SAVE, 0x00);
    for (int slot = 0; slot < 30; ++slot)
        set_album_number(save, slot, 0);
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
    set_album_number(save, slot, number);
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
