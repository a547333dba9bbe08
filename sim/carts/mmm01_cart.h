// SPDX-License-Identifier: MIT
// MMM01: the multi-game controller. At power-up it is unmapped: ROM lines A15 and up are
// held high, so 0000-7FFF shows the last 32 KB of the ROM (the menu) whatever the
// registers hold, and the game-selecting bits can be written. A write to 0000-1FFF with
// bit 6 set maps the chosen game: from then on the cartridge acts as an MBC1 within the
// game's part of the ROM and RAM, and the bits that chose the game are fixed. The masks
// lock bits of the MBC1-like bank registers for game selection, mapped or not. The
// multiplex mode (6000-7FFF bit 6), which no released cartridge uses, is not modelled.
#pragma once

#include <cstdint>
#include <vector>

#include "sim/carts/cart_memory.h"
#include "sim/connector.h"

namespace vorpelt::sim {

class Mmm01Cart : public Cartridge {
  public:
    Mmm01Cart(std::vector<uint8_t> rom, std::size_t ram_bytes, bool battery = true);

    uint8_t read(uint16_t address, bool cs) override;
    void write(uint16_t address, uint8_t data, Strobe strobe, bool cs) override;

    std::vector<uint8_t>* persistent_memory() override { return ram_.kept(); }

  private:
    void write_register(uint16_t address, uint8_t data);
    // The bits of the 5-bit low ROM bank that the game may change: the mask register
    // fixes RB1-RB4 bit by bit.
    uint16_t game_bits() const { return static_cast<uint16_t>(0x1F & ~(rom_mask_ << 1)); }
    // The same for the 2-bit low RAM bank.
    uint8_t ram_game_bits() const { return static_cast<uint8_t>(0x03 & ~ram_mask_); }
    std::size_t rom_bank(uint16_t address) const;
    // Mode 0 holds the game's own RAM bank bits at 0.
    unsigned ram_bank() const {
        return mode_ == 1 ? ram_bank_ : ram_bank_ & ~unsigned{ram_game_bits()};
    }

    RomChip rom_;
    CartRam ram_;
    bool mapped_ = false;
    bool ram_enabled_ = false;
    uint16_t rom_bank_ = 0;  // RB0-RB8; 0 in the game's bits reads as 1 at 4000-7FFF
    uint8_t rom_mask_ = 0;   // 6000-7FFF bits 2-5: RB1-RB4 fixed when set
    uint8_t ram_bank_ = 0;   // RA0-RA3
    uint8_t ram_mask_ = 0;   // 0000-1FFF bits 4-5: RA0-RA1 fixed when set
    uint8_t mode_ = 0;
    bool mode_locked_ = false;  // 4000-5FFF bit 6: the game cannot change the mode
};

}  // namespace vorpelt::sim
