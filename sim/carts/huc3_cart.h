// SPDX-License-Identifier: MIT
// HuC-3, after Pan Docs' HuC-3 section: 0000-1FFF selects what A000-BFFF shows by its
// low four bits (0: the RAM read-only, Ah: the RAM read and written, Bh/Ch: the clock's
// command and response, Dh: its semaphore, Eh: infrared; any other value: nothing), a
// 7-bit ROM bank at 2000-3FFF where 0 is bank 0, a 2-bit RAM bank at 4000-5FFF, nothing
// at 6000-7FFF. The clock's microcontroller, which the notes call poorly understood, is
// not modelled: its response reads 00h and its semaphore 01h (ready). The infrared
// register reads C0h (no light seen) and takes the LED in bit 0.
#pragma once

#include <cstdint>
#include <vector>

#include "sim/carts/cart_memory.h"
#include "sim/connector.h"

namespace vorpelt::sim {

class Huc3Cart : public Cartridge {
  public:
    Huc3Cart(std::vector<uint8_t> rom, std::size_t ram_bytes, bool battery);

    uint8_t read(uint16_t address, bool cs) override;
    void write(uint16_t address, uint8_t data, Strobe strobe, bool cs) override;

    std::vector<uint8_t>* persistent_memory() override { return ram_.kept(); }
    bool led_on() const { return led_; }
    // The last byte written in clock-command mode (Bh).
    uint8_t clock_command() const { return command_; }

  private:
    RomChip rom_;
    CartRam ram_;
    uint8_t select_ = 0;
    uint8_t bank_ = 1;
    uint8_t ram_bank_ = 0;
    uint8_t command_ = 0;
    bool led_ = false;
};

}  // namespace vorpelt::sim
