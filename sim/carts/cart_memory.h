// SPDX-License-Identifier: MIT
// The memory chips on a cartridge board. A chip has only the address lines its size
// needs, so bank numbers beyond it wrap: the upper bank bits go nowhere.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace vorpelt::sim {

class RomChip {
  public:
    // An image that is not a power of two in size (or smaller than 32 KB) sits in the
    // next larger chip; the rest of that chip reads 0xFF, as erased memory does.
    explicit RomChip(std::vector<uint8_t> image);

    uint8_t at(std::size_t offset) const { return bytes_[offset & address_mask_]; }
    // The byte at address (of 0000-3FFF or 4000-7FFF) in 16 KB bank number bank.
    uint8_t in_bank(std::size_t bank, uint16_t address) const {
        return at(bank * 0x4000 + (address & 0x3FFFu));
    }
    std::size_t size() const { return bytes_.size(); }

  private:
    std::vector<uint8_t> bytes_;
    std::size_t address_mask_;  // the chip's address lines
};

// Static RAM seen through the 8 KB window A000-BFFF, in banks of 8 KB; a chip smaller
// than the window (2 KB) shows mirrored in it. A battery keeps it between runs.
class CartRam {
  public:
    CartRam(std::size_t bytes, bool battery) : bytes_(bytes, 0xFF), battery_(battery) {}

    bool present() const { return !bytes_.empty(); }
    // A board without RAM drives nothing there.
    uint8_t read(std::size_t bank, uint16_t address) const {
        return present() ? bytes_[offset(bank, address)] : 0xFF;
    }
    void write(std::size_t bank, uint16_t address, uint8_t data) {
        if (present()) bytes_[offset(bank, address)] = data;
    }
    // What outlives a run: the cells, if a battery backs them.
    std::vector<uint8_t>* kept() { return battery_ ? &bytes_ : nullptr; }

  private:
    std::size_t offset(std::size_t bank, uint16_t address) const {
        return (bank * 0x2000 + (address & 0x1FFFu)) % bytes_.size();
    }

    std::vector<uint8_t> bytes_;
    bool battery_;
};

// True for A000-BFFF with /CS low: where a cartridge's RAM (or clock) answers.
inline bool ram_window(uint16_t address, bool cs) {
    return cs && address >= 0xA000 && address < 0xC000;
}

}  // namespace vorpelt::sim
