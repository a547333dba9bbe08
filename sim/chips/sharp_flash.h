// SPDX-License-Identifier: MIT
// Sharp LH28F032SU in byte mode, the chip of the type 1 Nintendo flash cartridges: 64
// blocks of 64 KB, block erase, a 256-byte page buffer that is loaded first and then
// written to the flash, the compatible status register and, after 71h, the block and
// global status registers in every block.
#pragma once

#include <array>
#include <cstdint>

#include "sim/chips/status_flash.h"

namespace vorpelt::sim {

class SharpSuFlash : public StatusRegisterFlash {
  public:
    // size: SIZE, or a power of two below it for a machine that caps its flash.
    SharpSuFlash(const SimClock& clock, FlashFaults faults, uint32_t size = SIZE);

    static constexpr uint32_t SIZE = 4 * 1024 * 1024;
    static constexpr uint32_t BLOCK = 64 * 1024;
    static constexpr uint32_t PAGE = 256;
    static constexpr uint64_t ERASE_NS = 700'000'000;
    static constexpr uint64_t PAGE_WRITE_NS = 2'000'000;

  private:
    enum class Step {
        READY,
        LOAD_COUNT_LOW,
        LOAD_COUNT_HIGH,
        LOAD_DATA,
        WRITE_COUNT_LOW,
        WRITE_COUNT_HIGH,
    };

    void take(uint32_t offset, uint8_t data) override;
    uint8_t extended_status(uint32_t offset) const override;
    uint8_t identifier(uint32_t offset) const override;
    void finish_write() override;
    void ended() override;
    void command(uint8_t data);
    uint8_t block_status(uint32_t block) const;
    uint8_t global_status() const;
    uint32_t count() const { return count_ % PAGE + 1u; }

    Step step_ = Step::READY;
    std::array<bool, SIZE / BLOCK> block_failed_{};
    uint32_t target_ = 0;
    uint32_t length_ = 0;
    uint32_t count_ = 0;  // N - 1 as the two count bytes give it
    uint32_t remaining_ = 0;
    std::array<uint8_t, PAGE> page_{};
};

}  // namespace vorpelt::sim
