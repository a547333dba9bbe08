#include "sim/chips/intel_flash.h"

namespace vorpelt::sim {
namespace {

constexpr uint8_t READY_BIT = 0x80;
constexpr uint8_t ERASE_ERROR = 0x20;
constexpr uint8_t PROGRAM_ERROR = 0x10;

}  // namespace

IntelJ5Flash::IntelJ5Flash(const SimClock& clock, FlashFaults faults)
    : FlashChip(SIZE, clock, std::move(faults)) {}

void IntelJ5Flash::settle() {
    if (algorithm_ != Algorithm::NONE && now() >= busy_until_) finish();
}

void IntelJ5Flash::finish() {
    if (algorithm_ == Algorithm::ERASE) {
        if (fails_) {
            errors_ |= ERASE_ERROR;
        } else {
            std::fill_n(array_.begin() + block_ * BLOCK, BLOCK, 0xFF);
        }
    } else {
        for (const auto& [offset, data] : buffer_) {
            if (faults_.stuck(offset)) {
                errors_ |= PROGRAM_ERROR;
            } else {
                array_[offset] &= data;  // a 1 over a 0 leaves the 0
            }
        }
        buffer_.clear();
    }
    algorithm_ = Algorithm::NONE;
}

void IntelJ5Flash::start(Algorithm algorithm, uint64_t duration) {
    algorithm_ = algorithm;
    busy_until_ = end_after(duration);
    step_ = Step::READY;
    mode_ = ReadMode::STATUS;
}

// Both error bits together say that a two-cycle command was not completed as defined.
void IntelJ5Flash::sequence_error() {
    errors_ |= ERASE_ERROR | PROGRAM_ERROR;
    buffer_.clear();
    step_ = Step::READY;
    mode_ = ReadMode::STATUS;
}

uint8_t IntelJ5Flash::status() const {
    return static_cast<uint8_t>((algorithm_ == Algorithm::NONE ? READY_BIT : 0) | errors_);
}

uint8_t IntelJ5Flash::read(uint32_t offset) {
    settle();
    offset = wrap(offset);
    const bool busy = algorithm_ != Algorithm::NONE;
    switch (mode_) {
        case ReadMode::EXTENDED:
            return busy ? 0x00 : READY_BIT;  // bit 7: a write buffer is free
        case ReadMode::STATUS:
            return status();
        case ReadMode::IDENTIFIER:
            if (busy) return status();
            // A0 is ignored: byte offsets 0-1 hold the manufacturer, 2-3 the device.
            if (offset >> 1 == 0) return 0x89;
            if (offset >> 1 == 1) return 0x14;
            return 0x00;
        case ReadMode::ARRAY:
            return busy ? status() : array_[offset];
    }
    return 0xFF;
}

void IntelJ5Flash::write(uint32_t offset, uint8_t data) {
    settle();
    offset = wrap(offset);
    if (algorithm_ != Algorithm::NONE) {
        // Busy: only the read modes change; a buffer request is answered "not free".
        if (data == 0xFF) mode_ = ReadMode::ARRAY;
        if (data == 0x70) mode_ = ReadMode::STATUS;
        if (data == 0xE8) mode_ = ReadMode::EXTENDED;
        return;
    }
    switch (step_) {
        case Step::READY:
            command(offset, data);
            return;
        case Step::ERASE_SETUP:
            if (data != 0xD0) {
                sequence_error();
                return;
            }
            block_ = block_of(offset);
            fails_ = faults_.erase_fail;
            start(Algorithm::ERASE, ERASE_NS);
            return;
        case Step::BUFFER_COUNT:
            remaining_ = data % BUFFER + 1u;
            buffer_.clear();
            step_ = Step::BUFFER_DATA;
            mode_ = ReadMode::STATUS;
            return;
        case Step::BUFFER_DATA:
            if (block_of(offset) != block_) {
                sequence_error();
                return;
            }
            buffer_.emplace_back(offset, data);
            if (--remaining_ == 0) step_ = Step::BUFFER_CONFIRM;
            return;
        case Step::BUFFER_CONFIRM:
            if (data != 0xD0) {
                sequence_error();
                return;
            }
            start(Algorithm::BUFFER, BUFFER_WRITE_NS);
            return;
    }
}

// The first cycle of a command; bytes the chip does not define are ignored.
void IntelJ5Flash::command(uint32_t offset, uint8_t data) {
    switch (data) {
        case 0xFF:
            mode_ = ReadMode::ARRAY;
            return;
        case 0x70:
            mode_ = ReadMode::STATUS;
            return;
        case 0x90:
            mode_ = ReadMode::IDENTIFIER;
            return;
        case 0x50:
            errors_ = 0;
            return;
        case 0x20:
            step_ = Step::ERASE_SETUP;
            mode_ = ReadMode::STATUS;
            return;
        case 0xE8:
            block_ = block_of(offset);
            step_ = Step::BUFFER_COUNT;
            mode_ = ReadMode::EXTENDED;
            return;
        default:
            return;
    }
}

}  // namespace vorpelt::sim
