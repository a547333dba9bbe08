// SPDX-License-Identifier: MIT
// A cartridge without a bank controller: up to 32 KB of ROM, optionally with up to 8 KB
// of RAM at A000-BFFF that answers whenever /CS is low. Writes to the ROM area change
// nothing.
#pragma once

#include <cstdint>
#include <vector>

#include "sim/carts/cart_memory.h"
#include "sim/connector.h"

namespace vorpelt::sim {

class RomCart : public Cartridge {
  public:
    // battery: the RAM keeps its contents between runs.
    RomCart(std::vector<uint8_t> rom, std::size_t ram_bytes, bool battery = true);

    uint8_t read(uint16_t address, bool cs) override;
    void write(uint16_t address, uint8_t data, Strobe strobe, bool cs) override;

    std::vector<uint8_t>* persistent_memory() override { return ram_.kept(); }

  private:
    RomChip rom_;
    CartRam ram_;
};

}  // namespace vorpelt::sim
