// SPDX-License-Identifier: MIT
// A cartridge whose one memory is a flash chip answering at 0000-7FFF, at the chip
// offset its mapper's registers select; there is no RAM, so A000-BFFF is open bus.
#pragma once

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "sim/chips/flash_chip.h"
#include "sim/connector.h"

namespace vorpelt::sim {

class FlashCart : public Cartridge {
  public:
    uint8_t read(uint16_t address, bool) final {
        if (address >= 0x8000) return 0xFF;
        return chip_->sample(chip_offset(address), std::exchange(new_cycle_, false));
    }
    void start_read_cycle() final { new_cycle_ = true; }
    std::vector<uint8_t>* persistent_memory() final { return &chip_->array(); }
    void power_down() final { chip_->complete_erase(); }

    // The chip offset that address 0000-7FFF reaches with the registers as they stand.
    virtual uint32_t chip_offset(uint16_t address) const = 0;
    FlashChip& chip() { return *chip_; }

  protected:
    explicit FlashCart(std::unique_ptr<FlashChip> chip) : chip_(std::move(chip)) {}

    std::unique_ptr<FlashChip> chip_;
    bool new_cycle_ = true;
};

}  // namespace vorpelt::sim
