// SPDX-License-Identifier: MIT
#include "sim/chips/sharp_flash.h"

#include <utility>

namespace vorpelt::sim {
namespace {

constexpr uint8_t FAILED_BIT = 0x20;
constexpr uint8_t QUEUE_FULL = 0x08;
constexpr uint8_t PAGE_BUFFER_BIT = 0x04;

// The Sharp chip's own command bytes.
constexpr uint8_t READ_EXTENDED = 0x71;
constexpr uint8_t LOAD_PAGE_BUFFER = 0xE0;
constexpr uint8_t WRITE_PAGE_BUFFER = 0x0C;

}  // namespace

SharpSuFlash::SharpSuFlash(const SimClock& clock, FlashFaults faults, uint32_t size)
    : StatusRegisterFlash(size, BLOCK, ERASE_NS, clock, std::move(faults)) {
    page_.fill(0xFF);
}

void SharpSuFlash::finish_write() {
    for (uint32_t i = 0; i < length_; ++i) {
        const uint32_t offset = wrap(target_ + i);
        if (faults_.stuck(offset)) {
            errors_ |= WRITE_ERROR;
        } else {
            array_[offset] &= page_[offset % PAGE];
        }
    }
}

void SharpSuFlash::ended() {
    if (fails_) block_failed_[block_] = true;
}

// This chip queues nothing: while it is busy its one queue place counts as taken.
uint8_t SharpSuFlash::block_status(uint32_t block) const {
    return static_cast<uint8_t>((busy() && block == block_ ? 0 : READY_BIT) |
                                (block_failed_[block] ? FAILED_BIT : 0) |
                                (busy() ? QUEUE_FULL : 0));
}

uint8_t SharpSuFlash::global_status() const {
    const bool buffer_busy = algorithm_ == Algorithm::WRITE;
    const bool bit2 = readings_.sharp_bit2_available ? !buffer_busy : buffer_busy;
    return static_cast<uint8_t>((busy() ? 0 : READY_BIT) | (errors_ != 0 ? FAILED_BIT : 0) |
                                (bit2 ? PAGE_BUFFER_BIT : 0));
}

uint8_t SharpSuFlash::extended_status(uint32_t offset) const {
    if (offset % BLOCK == 2) return block_status(block_of(offset));
    if (offset % BLOCK == 4) return global_status();
    return 0x00;
}

uint8_t SharpSuFlash::identifier(uint32_t offset) const {
    if (offset == 0) return 0xB0;
    if (offset == 1) return 0x88;
    return 0x00;
}

// Every cycle of a command sequence ends the step it continues, unless it moves on.
void SharpSuFlash::take(uint32_t offset, uint8_t data) {
    // Busy: the read modes change, and the page buffer takes a load while a block
    // erases; everything else is ignored.
    const bool loading = step_ != Step::READY || data == LOAD_PAGE_BUFFER;
    if (busy() && (algorithm_ != Algorithm::ERASE || !loading)) {
        if (data == READ_ARRAY) mode_ = ReadMode::ARRAY;
        if (data == READ_STATUS) mode_ = ReadMode::STATUS;
        if (data == READ_EXTENDED) mode_ = ReadMode::EXTENDED;
        if (data == READ_IDENTIFIER) mode_ = ReadMode::IDENTIFIER;
        return;
    }
    switch (std::exchange(step_, Step::READY)) {
        case Step::READY:
            command(data);
            return;
        case Step::LOAD_COUNT_LOW:
            count_ = data;
            step_ = Step::LOAD_COUNT_HIGH;
            return;
        case Step::LOAD_COUNT_HIGH:
            count_ |= uint32_t{data} << 8;
            remaining_ = count();
            step_ = Step::LOAD_DATA;
            return;
        case Step::LOAD_DATA:
            page_[offset % PAGE] = data;
            if (--remaining_ != 0) step_ = Step::LOAD_DATA;
            return;
        case Step::WRITE_COUNT_LOW:
            if ((offset & 1) != 0) {
                sequence_error();
                return;
            }
            count_ = data;
            step_ = Step::WRITE_COUNT_HIGH;
            return;
        case Step::WRITE_COUNT_HIGH:
            count_ |= uint32_t{data} << 8;
            target_ = offset;
            length_ = count();
            block_ = block_of(offset);
            fails_ = false;
            for (uint32_t i = 0; i < length_; ++i) {
                if (faults_.stuck(wrap(target_ + i))) fails_ = true;
            }
            start(Algorithm::WRITE, PAGE_WRITE_NS);
            return;
    }
}

// The first cycle of a command; bytes the chip does not define are ignored.
void SharpSuFlash::command(uint8_t data) {
    switch (data) {
        case READ_EXTENDED:
            mode_ = ReadMode::EXTENDED;
            return;
        case LOAD_PAGE_BUFFER:
            page_.fill(0xFF);
            step_ = Step::LOAD_COUNT_LOW;
            return;
        case WRITE_PAGE_BUFFER:
            step_ = Step::WRITE_COUNT_LOW;
            return;
        case CLEAR_STATUS:
            block_failed_.fill(false);
            break;
        default:
            break;
    }
    shared_command(data);
}

}  // namespace vorpelt::sim
