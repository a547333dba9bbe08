// SPDX-License-Identifier: MIT
// Bandai TAMA5, after the community's notes (the gbdev forum's "TAMA5 (WIP)" thread of
// 2017 and the TAMA5.txt register list): the chip answers in A000-BFFF by address bit 0
// alone and on data bits 0-3 alone. An odd address takes a register number, an even one
// that register's nybble, written or read; the upper four bits float and read as 1s.
// Registers: 0 and 1 the ROM bank's bits 0-3 and bit 4 (512 KB reached, 0 is bank 0);
// 4 and 5 the byte to write, low and high nybble; 6 the command (bit 0: the RAM address's
// bit 4, bits 1-3: 0 write, 1 read, others the clock's and alarm's, not modelled and
// doing nothing) and 7 the RAM address's bits 0-3, whose write carries the command out;
// Ah the status (1: ready); Ch and Dh the byte read, low and high nybble. The RAM is 32
// bytes in the board's microcontroller, kept by its coin cell, reached only so. Writes to
// 0000-7FFF do nothing: the game makes none.
// The unlock: the chip takes no register's nybble until 0Ah has been written as a
// register number ("first you must unlock"); the notes do not say whether it does before,
// which the tama5-before-unlock reading says it does.
// Also open: the ROM bank at power-up (0 here, as a cleared register) and what a
// register without a value reads (its low nybble 0, as the notes' F0h before the unlock).
#pragma once

#include <cstdint>
#include <vector>

#include "sim/carts/cart_memory.h"
#include "sim/connector.h"

namespace vorpelt::sim {

class Tama5Cart : public Cartridge {
  public:
    // before_unlock: the registers take nybbles before the unlock too (the other reading).
    Tama5Cart(std::vector<uint8_t> rom, bool battery, bool before_unlock = false);

    uint8_t read(uint16_t address, bool cs) override;
    void write(uint16_t address, uint8_t data, Strobe strobe, bool cs) override;

    std::vector<uint8_t>* persistent_memory() override { return ram_.kept(); }

  private:
    void take_nybble(uint8_t nybble);

    RomChip rom_;
    CartRam ram_;
    bool unlocked_ = false;
    uint8_t reg_ = 0;
    uint8_t bank_ = 0;
    uint8_t data_in_ = 0;
    uint8_t command_ = 0;
    uint8_t data_out_ = 0;
};

}  // namespace vorpelt::sim
