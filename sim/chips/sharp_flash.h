// Sharp LH28F032SU in byte mode, the chip of the type 1 Nintendo flash cartridges: 64
// blocks of 64 KB, block erase, a 256-byte page buffer that is loaded first and then
// written to the flash, the compatible status register and, after 71h, the block and
// global status registers in every block.
#pragma once

#include <array>
#include <cstdint>

#include "sim/chips/flash_chip.h"

namespace vorpelt::sim {

class SharpSuFlash : public FlashChip {
  public:
    SharpSuFlash(const SimClock& clock, FlashFaults faults);

    uint8_t read(uint32_t offset) override;
    void write(uint32_t offset, uint8_t data) override;

    static constexpr uint32_t SIZE = 4 * 1024 * 1024;
    static constexpr uint32_t BLOCK = 64 * 1024;
    static constexpr uint32_t PAGE = 256;
    static constexpr uint64_t ERASE_NS = 700'000'000;
    static constexpr uint64_t PAGE_WRITE_NS = 2'000'000;

  private:
    enum class ReadMode { ARRAY, STATUS, EXTENDED, IDENTIFIER };
    enum class Step {
        READY,
        ERASE_SETUP,
        LOAD_COUNT_LOW,
        LOAD_COUNT_HIGH,
        LOAD_DATA,
        WRITE_COUNT_LOW,
        WRITE_COUNT_HIGH,
    };
    enum class Algorithm { NONE, ERASE, PAGE_WRITE };

    void settle();
    void finish();
    void sequence_error();
    void command(uint8_t data);
    void start(Algorithm algorithm, uint64_t duration);
    uint8_t compatible_status() const;
    uint8_t block_status(uint32_t block) const;
    uint8_t global_status() const;
    static uint32_t block_of(uint32_t offset) { return offset / BLOCK; }
    uint32_t count() const { return count_ % PAGE + 1u; }

    ReadMode mode_ = ReadMode::ARRAY;
    Step step_ = Step::READY;
    Algorithm algorithm_ = Algorithm::NONE;
    uint64_t busy_until_ = 0;
    bool fails_ = false;
    uint8_t errors_ = 0;  // status bits 5 (erase) and 4 (write)
    std::array<bool, SIZE / BLOCK> block_failed_{};
    uint32_t block_ = 0;  // of the running algorithm
    uint32_t target_ = 0;
    uint32_t length_ = 0;
    uint32_t count_ = 0;  // N - 1 as the two count bytes give it
    uint32_t remaining_ = 0;
    std::array<uint8_t, PAGE> page_{};
};

}  // namespace vorpelt::sim
