// Intel 28F320J5 in byte mode, the chip of the type 2 Nintendo flash cartridges: 32 blocks
// of 128 KB, block erase, a 32-byte write buffer, a status register whose error bits stay
// until they are cleared, and the extended status that grants the buffer.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "sim/chips/flash_chip.h"

namespace vorpelt::sim {

class IntelJ5Flash : public FlashChip {
  public:
    IntelJ5Flash(const SimClock& clock, FlashFaults faults);

    uint8_t read(uint32_t offset) override;
    void write(uint32_t offset, uint8_t data) override;

    static constexpr uint32_t SIZE = 4 * 1024 * 1024;
    static constexpr uint32_t BLOCK = 128 * 1024;
    static constexpr uint32_t BUFFER = 32;
    static constexpr uint64_t ERASE_NS = 1'000'000'000;
    static constexpr uint64_t BUFFER_WRITE_NS = 200'000;

  private:
    enum class ReadMode { ARRAY, STATUS, IDENTIFIER, EXTENDED };
    enum class Step { READY, ERASE_SETUP, BUFFER_COUNT, BUFFER_DATA, BUFFER_CONFIRM };
    enum class Algorithm { NONE, ERASE, BUFFER };

    void settle();
    void finish();
    void sequence_error();
    void command(uint32_t offset, uint8_t data);
    void start(Algorithm algorithm, uint64_t duration);
    uint8_t status() const;
    static uint32_t block_of(uint32_t offset) { return offset / BLOCK; }

    ReadMode mode_ = ReadMode::ARRAY;
    Step step_ = Step::READY;
    Algorithm algorithm_ = Algorithm::NONE;
    uint64_t busy_until_ = 0;
    bool fails_ = false;
    uint8_t errors_ = 0;  // status bits 5 and 4
    uint32_t block_ = 0;  // of the buffer being loaded, or of the erase
    uint32_t remaining_ = 0;
    std::vector<std::pair<uint32_t, uint8_t>> buffer_;
};

}  // namespace vorpelt::sim
