// A cartridge without a bank controller: up to 32 KB of ROM, optionally with RAM at
// A000-BFFF that answers whenever /CS is low. Writes to the ROM area change nothing.
#pragma once

#include <cstdint>
#include <vector>

#include "sim/connector.h"

namespace vorpelt::sim {

class RomCart : public Cartridge {
  public:
    RomCart(std::vector<uint8_t> rom, std::size_t ram_bytes);

    uint8_t read(uint16_t address, bool cs) override;
    void write(uint16_t address, uint8_t data, Strobe strobe, bool cs) override;

    std::vector<uint8_t>* persistent_memory() override { return &ram_; }

  private:
    std::vector<uint8_t> rom_;
    std::vector<uint8_t> ram_;
};

}  // namespace vorpelt::sim
