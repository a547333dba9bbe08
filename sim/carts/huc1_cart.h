// SPDX-License-Identifier: MIT
// HuC1, after the community's notes (Pan Docs' HuC1 section, from jrra's study of 2015):
// 0000-1FFF switches A000-BFFF between RAM and the infrared register (0Eh: infrared,
// any other value: RAM; there is no RAM enable), 2000-3FFF a 6-bit ROM bank, 4000-5FFF a
// 2-bit RAM bank, 6000-7FFF nothing. The infrared register reads C0h (no light seen) and
// takes the LED's state in bit 0.
#pragma once

#include <cstdint>
#include <vector>

#include "sim/carts/cart_memory.h"
#include "sim/connector.h"

namespace vorpelt::sim {

class Huc1Cart : public Cartridge {
  public:
    Huc1Cart(std::vector<uint8_t> rom, std::size_t ram_bytes, bool battery);

    uint8_t read(uint16_t address, bool cs) override;
    void write(uint16_t address, uint8_t data, Strobe strobe, bool cs) override;

    std::vector<uint8_t>* persistent_memory() override { return ram_.kept(); }
    bool led_on() const { return led_; }

  private:
    RomChip rom_;
    CartRam ram_;
    bool infrared_ = false;
    bool led_ = false;
    // The notes leave open what 0 selects: it is read as bank 0, as they give no
    // exception (the program's walks never write it). Bank 1 at power-on.
    uint8_t bank_ = 1;
    uint8_t ram_bank_ = 0;
};

}  // namespace vorpelt::sim
