// SPDX-License-Identifier: MIT
// The photos in the battery RAM of a Pocket Camera (Game Boy Camera) cartridge, as the
// camera's album shows them: each 128 x 112 pixels in four shades of grey.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace vorpelt::saves {

inline constexpr std::size_t CAMERA_SAVE_BYTES = 0x20000;
inline constexpr int PHOTO_WIDTH = 128;
inline constexpr int PHOTO_HEIGHT = 112;
inline constexpr int PHOTO_SLOTS = 30;

// The grey level of each 2-bit colour number, white first, as the camera shows them.
inline constexpr std::array<uint8_t, 4> PHOTO_GREYS{0xFF, 0xAA, 0x55, 0x00};

struct CameraPhoto {
    int number;  // in the album, from 1
    int slot;    // where the camera keeps it, from 0
    // PHOTO_WIDTH * PHOTO_HEIGHT grey levels, row by row from the top left.
    std::vector<uint8_t> grey;
};

// The album's photos in its order; photos deleted on the camera are not in it (their
// slots may still hold a picture). nullopt when save is not of a camera's size.
std::optional<std::vector<CameraPhoto>> camera_album(std::span<const uint8_t> save);

}  // namespace vorpelt::saves
