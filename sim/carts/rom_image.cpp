// SPDX-License-Identifier: MIT
#include "sim/carts/rom_image.h"

#include <algorithm>

namespace vorpelt::sim {

void fix_checksums(std::vector<uint8_t>& rom) {
    if (rom.size() < 0x150) return;
    uint8_t header = 0;
    for (std::size_t i = 0x134; i <= 0x14C; ++i)
        header = static_cast<uint8_t>(header - rom[i] - 1);
    rom[0x14D] = header;
    uint16_t sum = 0;
    for (std::size_t i = 0; i < rom.size(); ++i) {
        if (i != 0x14E && i != 0x14F) sum = static_cast<uint16_t>(sum + rom[i]);
    }
    rom[0x14E] = static_cast<uint8_t>(sum >> 8);
    rom[0x14F] = static_cast<uint8_t>(sum & 0xFF);
}

std::vector<uint8_t> make_rom(const RomSpec& spec) {
    std::vector<uint8_t> rom(std::size_t{0x8000} << std::min<uint8_t>(spec.rom_code, 8));
    uint32_t state = spec.seed;
    for (auto& byte : rom) {
        state = state * 1103515245u + 12345u;
        byte = static_cast<uint8_t>(state >> 16);
    }
    // Each bank starts with its own number, so a wrong bank shows at once.
    for (std::size_t bank = 1; bank < rom.size() / 0x4000; ++bank) {
        rom[bank * 0x4000] = static_cast<uint8_t>(bank);
        rom[bank * 0x4000 + 1] = static_cast<uint8_t>(bank >> 8);
    }
    std::fill(rom.begin() + 0x100, rom.begin() + 0x150, uint8_t{0});
    rom[0x100] = 0x00;  // nop
    rom[0x101] = 0xC3;  // jp 0150
    rom[0x102] = 0x50;
    rom[0x103] = 0x01;
    for (std::size_t i = 0; i < spec.title.size() && i < 16; ++i) {
        rom[0x134 + i] = static_cast<uint8_t>(spec.title[i]);
    }
    rom[0x147] = spec.cart_type;
    rom[0x148] = spec.rom_code;
    rom[0x149] = spec.ram_code;
    rom[0x14A] = spec.dest_code;
    rom[0x14B] = spec.old_licensee;
    fix_checksums(rom);
    return rom;
}

// Made once: a process that runs many machines (the fuzzers) builds it for each.
std::vector<uint8_t> demo_rom() {
    static const std::vector<uint8_t> rom =
        make_rom({.title = "VORPELT DEMO",
                  .cart_type = 0x10,  // ROM+MBC3(Timer)+SRAM(Battery)
                  .rom_code = 2,      // 128 KB
                  .ram_code = 3,      // 32 KB
                  .old_licensee = 0x01,
                  .dest_code = 1,
                  .seed = 0x5EED});
    return rom;
}

}  // namespace vorpelt::sim
