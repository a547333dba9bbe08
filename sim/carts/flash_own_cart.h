// The own flash cartridges: a 5 V flash chip behind an MBC1-style mapper (banking mode,
// an outer block of 512 KB, a 5-bit bank) or an MBC5-style one (an 8-bit bank), with the
// chip's write enable on the audio-in line or on /WR. The chip is selected by A15 low,
// so it takes writes at 0000-7FFF that its write enable strobes; the mapper takes /WR
// writes only, and decodes the address the same cycle the chip sees.
#pragma once

#include <cstdint>
#include <memory>

#include "sim/chips/jedec_flash.h"
#include "sim/connector.h"

namespace vorpelt::sim {

enum class FlashMapper { MBC1, MBC5 };

class OwnFlashCart : public Cartridge {
  public:
    OwnFlashCart(std::unique_ptr<FlashChip> chip, FlashMapper mapper, Strobe write_enable);

    uint8_t read(uint16_t address, bool cs) override;
    void write(uint16_t address, uint8_t data, Strobe strobe, bool cs) override;
    std::vector<uint8_t>* persistent_memory() override { return &chip_->array(); }

    // The chip offset that address 0000-7FFF reaches with the registers as they stand.
    uint32_t chip_offset(uint16_t address) const;
    FlashChip& chip() { return *chip_; }

  private:
    void write_register(uint16_t address, uint8_t data);

    std::unique_ptr<FlashChip> chip_;
    FlashMapper mapper_;
    Strobe write_enable_;
    uint32_t block_mask_;  // the outer block bits the chip needs
    uint8_t bank_ = 1;
    uint8_t block_ = 0;
    uint8_t mode_ = 0;
};

}  // namespace vorpelt::sim
