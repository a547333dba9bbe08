// SPDX-License-Identifier: MIT
// The 64in1 combined module: 2 MB of ROM in eight 256 KB blocks of sixteen 16 KB banks.
// Writes to 2000-3FFF with A0 = 1 set the block (from data bits 0, 1 and 3), with A0 = 0
// the bank; 0000-3FFF shows the block's bank 0, 4000-7FFF the selected bank of the
// block. It has no RAM.
#pragma once

#include <cstdint>
#include <vector>

#include "sim/carts/cart_memory.h"
#include "sim/connector.h"

namespace vorpelt::sim {

inline constexpr std::size_t MODULE64_BYTES = 0x200000;

class Module64Cart : public Cartridge {
  public:
    // image: MODULE64_BYTES; anything else is cut to that or filled up with 0xFF.
    explicit Module64Cart(std::vector<uint8_t> image);

    uint8_t read(uint16_t address, bool cs) override;
    void write(uint16_t address, uint8_t data, Strobe strobe, bool cs) override;

  private:
    RomChip rom_;
    uint8_t block_ = 0;
    uint8_t bank_ = 1;
};

}  // namespace vorpelt::sim
