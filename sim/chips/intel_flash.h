// SPDX-License-Identifier: MIT
// Intel 28F320J5 in byte mode, the chip of the type 2 Nintendo flash cartridges: 32 blocks
// of 128 KB, block erase, a 32-byte write buffer, a status register whose error bits stay
// until they are cleared, and the extended status that grants the buffer.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "sim/chips/status_flash.h"

namespace vorpelt::sim {

class IntelJ5Flash : public StatusRegisterFlash {
  public:
    // size: SIZE, or a power of two below it for a machine that caps its flash.
    IntelJ5Flash(const SimClock& clock, FlashFaults faults, uint32_t size = SIZE);

    static constexpr uint32_t SIZE = 4 * 1024 * 1024;
    static constexpr uint32_t BLOCK = 128 * 1024;
    static constexpr uint32_t BUFFER = 32;
    static constexpr uint64_t ERASE_NS = 1'000'000'000;
    static constexpr uint64_t BUFFER_WRITE_NS = 200'000;

  private:
    enum class Step { READY, BUFFER_COUNT, BUFFER_DATA, BUFFER_CONFIRM };

    void take(uint32_t offset, uint8_t data) override;
    uint8_t extended_status(uint32_t offset) const override;
    uint8_t identifier(uint32_t offset) const override;
    void finish_write() override;

    Step step_ = Step::READY;
    uint32_t remaining_ = 0;
    std::vector<std::pair<uint32_t, uint8_t>> buffer_;
};

}  // namespace vorpelt::sim
