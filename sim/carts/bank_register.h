// SPDX-License-Identifier: MIT
// Bank registers that several controllers (and the flash cartridges modelled on them)
// decode alike.
#pragma once

#include <cstddef>
#include <cstdint>

namespace vorpelt::sim {

// A ROM bank register that keeps the bits of mask and cannot hold 0: a 0 there (judged
// on the kept bits only) is stored as 1.
constexpr uint8_t bank_not_zero(uint8_t data, uint8_t mask) {
    const uint8_t bank = data & mask;
    return bank == 0 ? 1 : bank;
}

// The MBC5-style 9-bit ROM bank after a write to 2000-3FFF: A12 low sets bits 0-7, A12
// high bit 8 from D0.
constexpr uint16_t mbc5_bank(uint16_t bank, uint16_t address, uint8_t data) {
    if ((address & 0x1000) != 0) return static_cast<uint16_t>((bank & 0xFF) | (data & 0x01) << 8);
    return static_cast<uint16_t>((bank & 0x100) | data);
}

// The MBC1-style banking registers, selected by A13-A14: BANK1 (2000-3FFF, 5 bits, never
// 0), BANK2 (4000-5FFF, as many bits as the board wires) and the banking mode
// (6000-7FFF). BANK2 stands above BANK1 for 4000-7FFF, and in mode 1 for 0000-3FFF too.
struct Mbc1Banks {
    uint8_t bank2_mask;
    uint8_t bank1 = 1;
    uint8_t bank2 = 0;
    uint8_t mode = 0;

    // A /WR write to 0000-7FFF; 0000-1FFF is not one of these registers.
    void write(uint16_t address, uint8_t data) {
        switch (address >> 13) {
            case 1:
                bank1 = bank_not_zero(data, 0x1F);
                return;
            case 2:
                bank2 = data & bank2_mask;
                return;
            case 3:
                mode = data & 0x01;
                return;
            default:
                return;
        }
    }
    // The 16 KB bank that address 0000-7FFF shows.
    std::size_t bank_at(uint16_t address) const {
        const std::size_t upper = std::size_t{bank2} << 5;
        if (address < 0x4000) return mode == 1 ? upper : 0;
        return upper | bank1;
    }
};

}  // namespace vorpelt::sim
