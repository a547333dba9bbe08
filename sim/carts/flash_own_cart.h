// SPDX-License-Identifier: MIT
// The own flash cartridges: a 5 V flash chip behind an MBC1-style mapper (banking mode,
// an outer block of 512 KB, a 5-bit bank) or an MBC5-style one (an 8-bit bank), with the
// chip's write enable on the audio-in line or on /WR. The chip is selected by A15 low,
// so it takes writes at 0000-7FFF that its write enable strobes; the mapper takes /WR
// writes only, and decodes the address the same cycle the chip sees.
#pragma once

#include <cstdint>
#include <memory>

#include "sim/carts/bank_register.h"
#include "sim/carts/flash_cart.h"

namespace vorpelt::sim {

enum class FlashMapper { MBC1, MBC5 };

class OwnFlashCart : public FlashCart {
  public:
    OwnFlashCart(std::unique_ptr<FlashChip> chip, FlashMapper mapper, Strobe write_enable);

    void write(uint16_t address, uint8_t data, Strobe strobe, bool cs) override;
    uint32_t chip_offset(uint16_t address) const override;

  private:
    // The 16 KB bank of the chip that address 0000-7FFF shows.
    std::size_t bank_at(uint16_t address) const;

    FlashMapper mapper_;
    Strobe write_enable_;
    Mbc1Banks banks_;        // the MBC1-style mapper, BANK2 choosing the 512 KB block
    uint8_t mbc5_bank_ = 1;  // the MBC5-style mapper
};

}  // namespace vorpelt::sim
