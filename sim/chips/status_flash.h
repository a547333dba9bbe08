// SPDX-License-Identifier: MIT
// The command set that both chips of Nintendo's flash cartridges follow: read modes
// chosen by command bytes (FFh array, 70h status, 90h identifier), block erase by 20h and
// D0h, and a status register (bit 7 ready, 5 erase error, 4 write error) whose error bits
// stay until 50h. Each chip adds its own way of writing and its extended status.
#pragma once

#include <cstdint>

#include "sim/chips/flash_chip.h"

namespace vorpelt::sim {

class StatusRegisterFlash : public FlashChip {
  public:
    uint8_t read(uint32_t offset) final;
    void write(uint32_t offset, uint8_t data) final;
    void complete_erase() final;

  protected:
    enum class ReadMode { ARRAY, STATUS, EXTENDED, IDENTIFIER };
    enum class Algorithm { NONE, ERASE, WRITE };

    static constexpr uint8_t READY_BIT = 0x80;
    static constexpr uint8_t ERASE_ERROR = 0x20;
    static constexpr uint8_t WRITE_ERROR = 0x10;

    // The command bytes both chips take, as their data sheets give them.
    static constexpr uint8_t READ_ARRAY = 0xFF;
    static constexpr uint8_t READ_STATUS = 0x70;
    static constexpr uint8_t READ_IDENTIFIER = 0x90;
    static constexpr uint8_t CLEAR_STATUS = 0x50;
    static constexpr uint8_t BLOCK_ERASE = 0x20;
    static constexpr uint8_t CONFIRM = 0xD0;

    StatusRegisterFlash(uint32_t size, uint32_t block, uint64_t erase_ns, const SimClock& clock,
                        FlashFaults faults);

    // A write cycle the shared part does not take, at an offset within the chip.
    virtual void take(uint32_t offset, uint8_t data) = 0;
    // Reads in the extended status mode, and of the identifier while the chip is ready.
    virtual uint8_t extended_status(uint32_t offset) const = 0;
    virtual uint8_t identifier(uint32_t offset) const = 0;
    // The cells change as the write begun by start(Algorithm::WRITE) ends.
    virtual void finish_write() = 0;
    // Any algorithm has ended, fails_ telling how.
    virtual void ended() {}

    bool busy() const { return algorithm_ != Algorithm::NONE; }
    uint32_t block_of(uint32_t offset) const { return offset / block_size_; }
    uint8_t status() const;
    // The first cycle of the commands both chips define; any other byte is ignored.
    void shared_command(uint8_t data);
    void start(Algorithm algorithm, uint64_t duration);
    // Both error bits together say that a two-cycle command was not completed as defined.
    void sequence_error();

    ReadMode mode_ = ReadMode::ARRAY;
    Algorithm algorithm_ = Algorithm::NONE;
    bool fails_ = false;  // the running algorithm will end in failure
    uint8_t errors_ = 0;  // status bits 5 and 4
    uint32_t block_ = 0;  // of the running algorithm, or of the buffer being loaded

  private:
    void settle();

    uint32_t block_size_;
    uint64_t erase_ns_;
    uint64_t busy_until_ = 0;
    bool erase_setup_ = false;  // 20h taken: the next cycle confirms or spoils the erase
};

}  // namespace vorpelt::sim
