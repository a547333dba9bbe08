// SPDX-License-Identifier: MIT
// Building ROM images with a proper header, for the built-in demo cartridge and tests.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vorpelt::sim {

struct RomSpec {
    std::string title;         // up to 16 characters
    uint8_t cart_type = 0x00;  // header 0x0147
    uint8_t rom_code = 0;      // header 0x0148: 32 KB << code
    uint8_t ram_code = 0;      // header 0x0149
    uint8_t old_licensee = 0x01;
    uint8_t dest_code = 1;
    uint32_t seed = 1;  // contents are a pattern drawn from this seed
};

// A ROM of the size the header names, filled from the seed, with valid header and global
// checksums.
std::vector<uint8_t> make_rom(const RomSpec& spec);

// Recomputes both checksums of an image in place (the image must hold a header).
void fix_checksums(std::vector<uint8_t>& rom);

// The built-in demo cartridge's ROM.
std::vector<uint8_t> demo_rom();

}  // namespace vorpelt::sim
