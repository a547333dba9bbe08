// SPDX-License-Identifier: MIT
// MBC1: registers selected by A13-A15, a 5-bit BANK1 (0 stored as 1), a 2-bit BANK2, the
// banking mode, and RAM enabled by a low nibble of 0xA. On ROMs of 1 MB and more BANK2
// drives the upper ROM lines and the board carries at most 8 KB of RAM; 32 KB of RAM
// exists only beside 512 KB of ROM or less.
#pragma once

#include <cstdint>
#include <vector>

#include "sim/carts/bank_register.h"
#include "sim/carts/cart_memory.h"
#include "sim/connector.h"

namespace vorpelt::sim {

class Mbc1Cart : public Cartridge {
  public:
    // ram_bytes beyond what the board can carry is cut to it. battery: the RAM keeps its
    // contents between runs.
    Mbc1Cart(std::vector<uint8_t> rom, std::size_t ram_bytes, bool battery = true);

    uint8_t read(uint16_t address, bool cs) override;
    void write(uint16_t address, uint8_t data, Strobe strobe, bool cs) override;

    std::vector<uint8_t>* persistent_memory() override { return ram_.kept(); }

  private:
    unsigned ram_bank() const { return banks_.mode == 1 ? banks_.bank2 : 0; }

    RomChip rom_;
    CartRam ram_;
    Mbc1Banks banks_{.bank2_mask = 0x03};
    bool ram_enabled_ = false;
};

}  // namespace vorpelt::sim
