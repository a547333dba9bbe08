// SPDX-License-Identifier: MIT
// MBC2: both registers sit in 0000-3FFF, told apart by A8 (0: RAM enable, 1: ROM bank).
// A 4-bit ROM bank (0 stored as 1) and 512 x 4 bits of RAM inside the controller, at
// A000-A1FF and mirrored through BFFF. The controller has only D0-D3: the upper nibble
// of every RAM byte reads as 1s.
#pragma once

#include <cstdint>
#include <vector>

#include "sim/carts/bank_register.h"
#include "sim/carts/cart_memory.h"
#include "sim/connector.h"

namespace vorpelt::sim {

class Mbc2Cart : public Cartridge {
  public:
    Mbc2Cart(std::vector<uint8_t> rom, bool battery);

    uint8_t read(uint16_t address, bool cs) override;
    void write(uint16_t address, uint8_t data, Strobe strobe, bool cs) override;

    // Kept as the bus shows it: 0xF0 | the stored nibble, one byte per entry.
    std::vector<uint8_t>* persistent_memory() override { return ram_.kept(); }

  private:
    RomChip rom_;
    CartRam ram_;
    bool ram_enabled_ = false;
    uint8_t bank_ = 1;
};

}  // namespace vorpelt::sim
