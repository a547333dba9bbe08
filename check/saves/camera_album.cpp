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

// The album's index: one byte per slot, the photo's album number less one or 0xFF for a
// free slot, then the marker and a two-byte checksum; a second copy follows the first.
constexpr std::array<std::size_t, 2> INDEX_COPIES{0x11B2, 0x11D7};
constexpr uint8_t LAST_NUMBER = PHOTO_SLOTS - 1;
constexpr std::array<uint8_t, 5> MARKER{'M', 'a', 'g', 'i', 'c'};
// The checksum is an 8-bit sum and an 8-bit exclusive or of the index, each started from
// the value the camera gives an index of zeros.
constexpr uint8_t SUM_START = 0x2F;
constexpr uint8_t XOR_START = 0x15;
static_assert(INDEX_COPIES[0] + PHOTO_SLOTS + MARKER.size() + 2 == INDEX_COPIES[1]);

bool has_marker(std::span<const uint8_t> save, std::size_t index) {
    const std::span<const uint8_t> marker = save.subspan(index + PHOTO_SLOTS, MARKER.size());
    return std::equal(MARKER.begin(), MARKER.end(), marker.begin());
}

bool checksum_holds(std::span<const uint8_t> save, std::size_t index) {
    uint8_t sum = SUM_START;
    uint8_t parity = XOR_START;
    for (std::size_t i = 0; i < PHOTO_SLOTS; ++i) {
        sum = static_cast<uint8_t>(sum + save[index + i]);
        parity = static_cast<uint8_t>(parity ^ save[index + i]);
    }
    const std::size_t at = index + PHOTO_SLOTS + MARKER.size();
    return save[at] == sum && save[at + 1] == parity;
}

// The first copy of the index that holds.
std::optional<std::size_t> holding_index(std::span<const uint8_t> save) {
    for (const std::size_t index : INDEX_COPIES) {
        if (has_marker(save, index) && checksum_holds(save, index)) return index;
    }
    return std::nullopt;
}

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

CameraSaveProblem camera_save_problem(std::span<const uint8_t> save) {
    if (save.size() < CAMERA_SAVE_BYTES) return CameraSaveProblem::TOO_SHORT;
    if (save.size() > CAMERA_SAVE_BYTES) return CameraSaveProblem::TOO_LONG;
    if (holding_index(save)) return CameraSaveProblem::NONE;
    const bool marked = std::any_of(INDEX_COPIES.begin(), INDEX_COPIES.end(),
                                    [save](std::size_t index) { return has_marker(save, index); });
    return marked ? CameraSaveProblem::BAD_CHECKSUMS : CameraSaveProblem::NO_MARKERS;
}

std::string camera_save_problem_text(CameraSaveProblem problem, std::size_t save_size) {
    const std::string camera = std::to_string(CAMERA_SAVE_BYTES);
    switch (problem) {
        case CameraSaveProblem::NONE:
            return "";
        case CameraSaveProblem::TOO_SHORT:
            return std::to_string(save_size) + " bytes, not " + camera;
        case CameraSaveProblem::TOO_LONG:
            return "more than " + camera + " bytes";
        case CameraSaveProblem::NO_MARKERS:
            return "its album index has no camera marker";
        case CameraSaveProblem::BAD_CHECKSUMS:
            return "the checksums of its album index do not hold";
    }
    return "";
}

std::optional<std::vector<CameraPhoto>> camera_album(std::span<const uint8_t> save,
                                                     bool camera_cartridge) {
    if (save.size() != CAMERA_SAVE_BYTES) return std::nullopt;
    const std::optional<std::size_t> index = holding_index(save);
    if (!index && !camera_cartridge) return std::nullopt;
    std::vector<CameraPhoto> photos;
    if (!index) return photos;
    for (int slot = 0; slot < PHOTO_SLOTS; ++slot) {
        const uint8_t number = save[*index + static_cast<std::size_t>(slot)];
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
