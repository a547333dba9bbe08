// SPDX-License-Identifier: MIT
#include "check/saves/camera_album.h"

#include <algorithm>

namespace vorpelt::saves {
namespace {

// Slot n's picture starts at 0x2000 + n * 0x1000: 16 x 14 tiles, row by row, each tile
// 8 rows of two bytes (the colour number's low bits, then its high bits; bit 7 is the
// leftmost pixel).
constexpr std::size_t FIRST_SLOT = 0x2000;
constexpr std::size_t SLOT_BYTES = 0x1000;
constexpr int TILES_ACROSS = PHOTO_WIDTH / 8;
constexpr int TILES_DOWN = PHOTO_HEIGHT / 8;
constexpr std::size_t TILE_BYTES = 16;
static_assert(FIRST_SLOT + PHOTO_SLOTS * SLOT_BYTES == CAMERA_SAVE_BYTES);
static_assert(TILES_ACROSS * TILES_DOWN * TILE_BYTES <= SLOT_BYTES);

// One byte per slot: the photo's album number less one, or 0xFF for a free slot.
constexpr std::size_t ALBUM_ORDER = 0x11B2;
constexpr uint8_t LAST_NUMBER = PHOTO_SLOTS - 1;

std::vector<uint8_t> decode_picture(std::span<const uint8_t> tiles) {
    std::vector<uint8_t> grey(static_cast<std::size_t>(PHOTO_WIDTH) * PHOTO_HEIGHT);
    std::size_t at = 0;
    for (int tile_y = 0; tile_y < TILES_DOWN; ++tile_y) {
        for (int tile_x = 0; tile_x < TILES_ACROSS; ++tile_x) {
            for (int row = 0; row < 8; ++row, at += 2) {
                const uint8_t low = tiles[at];
                const uint8_t high = tiles[at + 1];
                const std::size_t line = static_cast<std::size_t>(tile_y * 8 + row) * PHOTO_WIDTH;
                for (int column = 0; column < 8; ++column) {
                    const int bit = 7 - column;
                    const int colour = (low >> bit & 1) | (high >> bit & 1) << 1;
                    grey[line + static_cast<std::size_t>(tile_x * 8 + column)] =
                        PHOTO_GREYS[static_cast<std::size_t>(colour)];
                }
            }
        }
    }
    return grey;
}

}  // namespace

std::optional<std::vector<CameraPhoto>> camera_album(std::span<const uint8_t> save) {
    if (save.size() != CAMERA_SAVE_BYTES) return std::nullopt;
    std::vector<CameraPhoto> photos;
    for (int slot = 0; slot < PHOTO_SLOTS; ++slot) {
        const uint8_t number = save[ALBUM_ORDER + static_cast<std::size_t>(slot)];
        if (number > LAST_NUMBER) continue;
        const std::size_t start = FIRST_SLOT + static_cast<std::size_t>(slot) * SLOT_BYTES;
        photos.push_back({number + 1, slot, decode_picture(save.subspan(start, SLOT_BYTES))});
    }
    // Two slots that claim one number (a damaged save) keep the order of their slots.
    std::stable_sort(photos.begin(), photos.end(), [](const CameraPhoto& a, const CameraPhoto& b) {
        return a.number < b.number;
    });
    return photos;
}

}  // namespace vorpelt::saves
