// SPDX-License-Identifier: MIT
// The 80 header bytes of a cartridge or ROM image (cartridge addresses 0x0100-0x014F).
#pragma once

#include <array>
#include <cstdint>

namespace vorpelt {

inline constexpr uint16_t HEADER_FROM_CART = 0;
inline constexpr uint16_t HEADER_FROM_FILE = 2;

struct CartHeader {
    static constexpr std::size_t SIZE = 80;
    // Indices of the fields the program reads; index i is cartridge address 0x0100 + i.
    static constexpr std::size_t LOGO = 4;
    static constexpr std::size_t LOGO_LENGTH = 48;
    static constexpr std::size_t GAME_NAME = 52;
    static constexpr std::size_t GAME_NAME_LENGTH = 16;
    static constexpr std::size_t CGB_FLAG = 67;
    static constexpr std::size_t NEW_LICENSEE = 68;
    static constexpr std::size_t SGB_FLAG = 70;
    static constexpr std::size_t CART_TYPE = 71;
    static constexpr std::size_t ROM_SIZE = 72;
    static constexpr std::size_t RAM_SIZE = 73;
    static constexpr std::size_t DEST_CODE = 74;
    static constexpr std::size_t OLD_LICENSEE = 75;
    static constexpr std::size_t HEADER_CHECKSUM = 77;
    static constexpr std::size_t GLOBAL_CHECKSUM = 78;

    std::array<uint8_t, SIZE> bytes{};
    // The type code the analysis rewrote into bytes (0 where it rewrote none): the walk of
    // a board that only looks like its rewritten type is chosen by it.
    uint8_t rewritten_from = 0;

    uint8_t cart_type() const { return bytes[CART_TYPE]; }
    uint8_t rom_size() const { return bytes[ROM_SIZE]; }
    uint8_t ram_size() const { return bytes[RAM_SIZE]; }
};

}  // namespace vorpelt
