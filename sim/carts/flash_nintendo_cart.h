// SPDX-License-Identifier: MIT
// Nintendo's flash cartridges: an MBC5-style bank register (2000-2FFF bits 0-7, 3000-3FFF
// bit 8) over a 4 MB Sharp or Intel chip. The chip takes only /WR writes to 4000-7FFF, at
// the offset the bank selects there; 0000-3FFF always shows bank 0.
#pragma once

#include <cstdint>
#include <memory>

#include "sim/carts/flash_cart.h"

namespace vorpelt::sim {

class NintendoFlashCart : public FlashCart {
  public:
    explicit NintendoFlashCart(std::unique_ptr<FlashChip> chip) : FlashCart(std::move(chip)) {}

    void write(uint16_t address, uint8_t data, Strobe strobe, bool cs) override;
    uint32_t chip_offset(uint16_t address) const override;

  private:
    uint16_t bank_ = 1;
};

}  // namespace vorpelt::sim
