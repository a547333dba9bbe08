// Nintendo's flash cartridges: an MBC5-style bank register (2000-2FFF bits 0-7, 3000-3FFF
// bit 8) over a 4 MB Sharp or Intel chip. The chip takes only /WR writes to 4000-7FFF, at
// the offset the bank selects there; 0000-3FFF always shows bank 0.
#pragma once

#include <cstdint>
#include <memory>

#include "sim/chips/flash_chip.h"
#include "sim/connector.h"

namespace vorpelt::sim {

class NintendoFlashCart : public Cartridge {
  public:
    explicit NintendoFlashCart(std::unique_ptr<FlashChip> chip) : chip_(std::move(chip)) {}

    uint8_t read(uint16_t address, bool cs) override;
    void write(uint16_t address, uint8_t data, Strobe strobe, bool cs) override;
    std::vector<uint8_t>* persistent_memory() override { return &chip_->array(); }

    uint32_t chip_offset(uint16_t address) const;
    FlashChip& chip() { return *chip_; }

  private:
    std::unique_ptr<FlashChip> chip_;
    uint16_t bank_ = 1;
};

}  // namespace vorpelt::sim
