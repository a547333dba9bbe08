// SPDX-License-Identifier: MIT
// The Pocket Camera's board, after the community's notes ("GB Camera Tech Info" V1.2 by
// Jeff F.): sixteen 8 KB RAM banks, 0-F written to 4000-5FFF, and 10h there puts the
// camera's registers at A000-BFFF in their place (A000 read and written, bit 0 set to
// start a capture and low when the hardware is ready; A001-A035 written only). The rest
// as an MBC3 without a clock: 0Ah at 0000-1FFF enables the RAM, 2000-3FFF a 6-bit ROM
// bank for its 1 MB. No capture is modelled: one started is done at once.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "sim/carts/cart_memory.h"
#include "sim/connector.h"

namespace vorpelt::sim {

class CameraCart : public Cartridge {
  public:
    CameraCart(std::vector<uint8_t> rom, std::size_t ram_bytes, bool battery);

    uint8_t read(uint16_t address, bool cs) override;
    void write(uint16_t address, uint8_t data, Strobe strobe, bool cs) override;

    std::vector<uint8_t>* persistent_memory() override { return ram_.kept(); }
    // The camera register at index (0-0x35) as last written.
    uint8_t camera_register(std::size_t index) const { return registers_[index]; }

  private:
    RomChip rom_;
    CartRam ram_;
    bool ram_enabled_ = false;
    uint8_t bank_ = 1;
    uint8_t ram_bank_ = 0;  // 10h and up: the camera's registers
    std::array<uint8_t, 0x36> registers_{};
};

}  // namespace vorpelt::sim
