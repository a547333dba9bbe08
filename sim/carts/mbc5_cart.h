// SPDX-License-Identifier: MIT
// MBC5: registers in 4 KB ranges, a 9-bit ROM bank (0 really is bank 0, bit 8 at
// 3000-3FFF), RAM enabled by exactly 0Ah, and up to sixteen 8 KB RAM banks. On rumble
// boards bit 3 of the RAM bank value drives the motor instead of a RAM line.
#pragma once

#include <cstdint>
#include <vector>

#include "sim/carts/bank_register.h"
#include "sim/carts/cart_memory.h"
#include "sim/connector.h"

namespace vorpelt::sim {

class Mbc5Cart : public Cartridge {
  public:
    Mbc5Cart(std::vector<uint8_t> rom, std::size_t ram_bytes, bool battery, bool rumble = false);

    uint8_t read(uint16_t address, bool cs) override;
    void write(uint16_t address, uint8_t data, Strobe strobe, bool cs) override;

    std::vector<uint8_t>* persistent_memory() override { return ram_.kept(); }

  private:
    RomChip rom_;
    CartRam ram_;
    uint8_t ram_bank_mask_;
    bool ram_enabled_ = false;
    uint16_t bank_ = 1;
    uint8_t ram_bank_ = 0;
};

}  // namespace vorpelt::sim
