// SPDX-License-Identifier: MIT
// MBC3: registers in 8 KB ranges (RAM and clock enable, 7-bit ROM bank with 0 stored as
// 1, RAM bank or clock register, clock latch), up to four 8 KB RAM banks, and the
// real-time clock whose registers 08-0C take the place of RAM across A000-BFFF.
#pragma once

#include <cstdint>
#include <vector>

#include "sim/carts/bank_register.h"
#include "sim/carts/cart_memory.h"
#include "sim/carts/mbc3_clock.h"
#include "sim/connector.h"

namespace vorpelt::sim {

class Mbc3Cart : public Cartridge {
  public:
    // ram_bytes beyond the four banks is cut to 32 KB.
    Mbc3Cart(std::vector<uint8_t> rom, std::size_t ram_bytes, bool battery, Mbc3Clock clock);

    uint8_t read(uint16_t address, bool cs) override;
    void write(uint16_t address, uint8_t data, Strobe strobe, bool cs) override;

    std::vector<uint8_t>* persistent_memory() override { return ram_.kept(); }

  private:
    bool clock_selected() const { return (select_ & 0x08) != 0; }

    RomChip rom_;
    CartRam ram_;
    Mbc3Clock clock_;
    bool enabled_ = false;
    uint8_t bank_ = 1;
    uint8_t select_ = 0;         // RAM bank 0-3, or clock register 08-0C
    uint8_t last_latch_ = 0xFF;  // the previous write to 6000-7FFF
};

}  // namespace vorpelt::sim
