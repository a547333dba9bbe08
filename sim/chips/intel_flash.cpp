// SPDX-License-Identifier: MIT
#include "sim/chips/intel_flash.h"

namespace vorpelt::sim {
namespace {

// The Intel chip's own command byte: the write-to-buffer request.
constexpr uint8_t WRITE_TO_BUFFER = 0xE8;

}  // namespace

IntelJ5Flash::IntelJ5Flash(const SimClock& clock, FlashFaults faults, uint32_t size)
    : StatusRegisterFlash(size, BLOCK, ERASE_NS, clock, std::move(faults)) {}

void IntelJ5Flash::finish_write() {
    for (const auto& [offset, data] : buffer_) {
        if (faults_.stuck(offset)) {
            errors_ |= WRITE_ERROR;
        } else {
            array_[offset] &= data;  // a 1 over a 0 leaves the 0
        }
    }
}

// Bit 7: a write buffer is free.
uint8_t IntelJ5Flash::extended_status(uint32_t) const {
    return busy() ? 0x00 : READY_BIT;
}

// A0 is ignored: byte offsets 0-1 hold the manufacturer, 2-3 the device.
uint8_t IntelJ5Flash::identifier(uint32_t offset) const {
    if (offset >> 1 == 0) return 0x89;
    if (offset >> 1 == 1) return 0x14;
    return 0x00;
}

// Every cycle of a command sequence ends the step it continues, unless it moves on.
void IntelJ5Flash::take(uint32_t offset, uint8_t data) {
    if (busy()) {
        // Only the read modes change; a buffer request is answered "not free".
        if (data == READ_ARRAY) mode_ = ReadMode::ARRAY;
        if (data == READ_STATUS) mode_ = ReadMode::STATUS;
        if (data == WRITE_TO_BUFFER) mode_ = ReadMode::EXTENDED;
        return;
    }
    switch (std::exchange(step_, Step::READY)) {
        case Step::READY:
            if (data != WRITE_TO_BUFFER) {
                shared_command(data);
                return;
            }
            block_ = block_of(offset);
            step_ = Step::BUFFER_COUNT;
            mode_ = ReadMode::EXTENDED;
            return;
        case Step::BUFFER_COUNT:
            if (readings_.intel_count_whole_byte && data >= BUFFER) {
                sequence_error();
                return;
            }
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
            step_ = --remaining_ == 0 ? Step::BUFFER_CONFIRM : Step::BUFFER_DATA;
            return;
        case Step::BUFFER_CONFIRM:
            if (data == CONFIRM) {
                start(Algorithm::WRITE, BUFFER_WRITE_NS);
            } else {
                sequence_error();
            }
            return;
    }
}

}  // namespace vorpelt::sim
