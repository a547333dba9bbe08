// SPDX-License-Identifier: MIT
#include "sim/chips/status_flash.h"

#include <cstring>

namespace vorpelt::sim {

StatusRegisterFlash::StatusRegisterFlash(uint32_t size, uint32_t block, uint64_t erase_ns,
                                         const SimClock& clock, FlashFaults faults)
    : FlashChip(size, clock, std::move(faults)), block_size_(block), erase_ns_(erase_ns) {}

// Time is looked at only when the chip is accessed: whatever should have ended by now
// has ended.
void StatusRegisterFlash::settle() {
    if (!busy() || now() < busy_until_) return;
    if (algorithm_ == Algorithm::WRITE) {
        finish_write();
    } else if (fails_) {
        errors_ |= ERASE_ERROR;
    } else {
        std::memset(array_.data() + std::size_t{block_} * block_size_, 0xFF, block_size_);
    }
    ended();
    algorithm_ = Algorithm::NONE;
}

void StatusRegisterFlash::complete_erase() {
    if (algorithm_ != Algorithm::ERASE || busy_until_ == NEVER) return;
    busy_until_ = now();
    settle();
}

void StatusRegisterFlash::start(Algorithm algorithm, uint64_t duration) {
    algorithm_ = algorithm;
    busy_until_ = end_of(now(), duration);
    mode_ = ReadMode::STATUS;
}

void StatusRegisterFlash::sequence_error() {
    errors_ |= ERASE_ERROR | WRITE_ERROR;
    mode_ = ReadMode::STATUS;
}

uint8_t StatusRegisterFlash::status() const {
    return static_cast<uint8_t>((busy() ? 0 : READY_BIT) | errors_);
}

uint8_t StatusRegisterFlash::read(uint32_t offset) {
    settle();
    offset = wrap(offset);
    switch (mode_) {
        case ReadMode::EXTENDED:
            return extended_status(offset);
        case ReadMode::STATUS:
            return status();
        case ReadMode::IDENTIFIER:
            return busy() ? status() : identifier(offset);
        case ReadMode::ARRAY:
            return busy() ? status() : array_[offset];
    }
    return 0xFF;
}

// No algorithm runs while an erase waits for its confirmation: 20h is taken only from a
// ready chip.
void StatusRegisterFlash::write(uint32_t offset, uint8_t data) {
    settle();
    offset = wrap(offset);
    if (!erase_setup_) {
        take(offset, data);
        return;
    }
    erase_setup_ = false;
    if (data != CONFIRM) {
        sequence_error();
        return;
    }
    block_ = block_of(offset);
    fails_ = faults_.erase_fail;
    start(Algorithm::ERASE, erase_ns_);
}

void StatusRegisterFlash::shared_command(uint8_t data) {
    switch (data) {
        case READ_ARRAY:
            mode_ = ReadMode::ARRAY;
            return;
        case READ_STATUS:
            mode_ = ReadMode::STATUS;
            return;
        case READ_IDENTIFIER:
            mode_ = ReadMode::IDENTIFIER;
            return;
        case CLEAR_STATUS:
            errors_ = 0;
            return;
        case BLOCK_ERASE:
            erase_setup_ = true;
            mode_ = ReadMode::STATUS;
            return;
        default:
            return;
    }
}

}  // namespace vorpelt::sim
