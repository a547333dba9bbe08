// SPDX-License-Identifier: MIT
// The photos in the battery RAM of a Pocket Camera (Game Boy Camera) cartridge, as the
// camera's album shows them: each 128 x 112 pixels in four shades of grey.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace vorpelt::saves {

inline constexpr std::size_t CAMERA_SAVE_BYTES = 0x20000;
inline constexpr int PHOTO_WIDTH = 128;
inline constexpr int PHOTO_HEIGHT = 112;
inline constexpr int PHOTO_SLOTS = 30;
// The cartridge type byte of the camera's own cartridge.
inline constexpr uint8_t CAMERA_CART_TYPE = 0xFC;

// The grey level of each 2-bit colour number, white first, as the camera shows them.
inline constexpr std::array<uint8_t, 4> PHOTO_GREYS{0xFF, 0xAA, 0x55, 0x00};

struct CameraPhoto {
    int number;  // in the album, from 1
    int slot;    // where the camera keeps it, from 0
    // PHOTO_WIDTH * PHOTO_HEIGHT grey levels, row by row from the top left.
    std::vector<uint8_t> grey;
};

// Why a save is not read as a camera's album.
enum class CameraSaveProblem {
    NONE,
    TOO_SHORT,
    TOO_LONG,
    NO_MARKERS,     // neither copy of the album's index has the camera's marker
    BAD_CHECKSUMS,  // the markers are there, the index's checksums hold in neither copy
};

// The camera keeps its album's index twice, each copy with a marker and a checksum; a
// save where neither copy holds is no camera's (or one the camera itself would wipe).
CameraSaveProblem camera_save_problem(std::span<const uint8_t> save);

// The problem in words, as vorpelt-check prints it after "is no camera save: ".
std::string camera_save_problem_text(CameraSaveProblem problem, std::size_t save_size);

// The album's photos in its order; photos deleted on the camera are not in it (their
// slots may still hold a picture). nullopt when save is not a camera's. A save read from
// a camera's cartridge (camera_cartridge, its type is CAMERA_CART_TYPE) needs only the
// camera's size: its album is empty when no copy of the index holds.
std::optional<std::vector<CameraPhoto>> camera_album(std::span<const uint8_t> save,
                                                     bool camera_cartridge = false);

}  // namespace vorpelt::saves
