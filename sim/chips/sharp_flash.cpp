#include "sim/chips/sharp_flash.h"

namespace vorpelt::sim {
namespace {

constexpr uint8_t READY_BIT = 0x80;
constexpr uint8_t FAILED_BIT = 0x20;
constexpr uint8_t ERASE_ERROR = 0x20;
constexpr uint8_t WRITE_ERROR = 0x10;
constexpr uint8_t QUEUE_FULL = 0x08;
constexpr uint8_t PAGE_BUFFER_BUSY = 0x04;

}  // namespace

SharpSuFlash::SharpSuFlash(const SimClock& clock, FlashFaults faults)
    : FlashChip(SIZE, clock, std::move(faults)) {
    page_.fill(0xFF);
}

void SharpSuFlash::settle() {
    if (algorithm_ != Algorithm::NONE && now() >= busy_until_) finish();
}

void SharpSuFlash::finish() {
    if (algorithm_ == Algorithm::ERASE) {
        if (fails_) {
            errors_ |= ERASE_ERROR;
        } else {
            std::fill_n(array_.begin() + block_ * BLOCK, BLOCK, 0xFF);
        }
    } else {
        for (uint32_t i = 0; i < length_; ++i) {
            const uint32_t offset = wrap(target_ + i);
            if (faults_.stuck(offset)) {
                errors_ |= WRITE_ERROR;
            } else {
                array_[offset] &= page_[offset % PAGE];
            }
        }
    }
    if (fails_) block_failed_[block_] = true;
    algorithm_ = Algorithm::NONE;
}

void SharpSuFlash::start(Algorithm algorithm, uint64_t duration) {
    algorithm_ = algorithm;
    busy_until_ = end_after(duration);
    step_ = Step::READY;
    mode_ = ReadMode::STATUS;
}

void SharpSuFlash::sequence_error() {
    errors_ |= ERASE_ERROR | WRITE_ERROR;
    step_ = Step::READY;
    mode_ = ReadMode::STATUS;
}

uint8_t SharpSuFlash::compatible_status() const {
    return static_cast<uint8_t>((algorithm_ == Algorithm::NONE ? READY_BIT : 0) | errors_);
}

// This chip queues nothing: while it is busy its one queue place counts as taken.
uint8_t SharpSuFlash::block_status(uint32_t block) const {
    const bool busy = algorithm_ != Algorithm::NONE;
    return static_cast<uint8_t>((busy && block == block_ ? 0 : READY_BIT) |
                                (block_failed_[block] ? FAILED_BIT : 0) | (busy ? QUEUE_FULL : 0));
}

uint8_t SharpSuFlash::global_status() const {
    return static_cast<uint8_t>((algorithm_ == Algorithm::NONE ? READY_BIT : 0) |
                                (errors_ != 0 ? FAILED_BIT : 0) |
                                (algorithm_ == Algorithm::PAGE_WRITE ? PAGE_BUFFER_BUSY : 0));
}

uint8_t SharpSuFlash::read(uint32_t offset) {
    settle();
    offset = wrap(offset);
    const bool busy = algorithm_ != Algorithm::NONE;
    switch (mode_) {
        case ReadMode::EXTENDED:
            if (offset % BLOCK == 2) return block_status(block_of(offset));
            if (offset % BLOCK == 4) return global_status();
            return 0x00;
        case ReadMode::STATUS:
            return compatible_status();
        case ReadMode::IDENTIFIER:
            if (busy) return compatible_status();
            if (offset == 0) return 0xB0;
            if (offset == 1) return 0x88;
            return 0x00;
        case ReadMode::ARRAY:
            return busy ? compatible_status() : array_[offset];
    }
    return 0xFF;
}

void SharpSuFlash::write(uint32_t offset, uint8_t data) {
    settle();
    offset = wrap(offset);
    if (algorithm_ != Algorithm::NONE) {
        // Busy: the read modes change, and the page buffer takes a load while a block
        // erases; everything else is ignored.
        const bool loading = step_ != Step::READY || data == 0xE0;
        if (algorithm_ != Algorithm::ERASE || !loading) {
            if (data == 0xFF) mode_ = ReadMode::ARRAY;
            if (data == 0x70) mode_ = ReadMode::STATUS;
            if (data == 0x71) mode_ = ReadMode::EXTENDED;
            if (data == 0x90) mode_ = ReadMode::IDENTIFIER;
            return;
        }
    }
    switch (step_) {
        case Step::READY:
            command(data);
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
            if (--remaining_ == 0) step_ = Step::READY;
            return;
        case Step::WRITE_COUNT_LOW:
            if ((offset & 1) != 0) {
                sequence_error();
                return;
            }
            count_ = data;
            step_ = Step::WRITE_COUNT_HIGH;
            return;
        case Step::WRITE_COUNT_HIGH: {
            count_ |= uint32_t{data} << 8;
            target_ = offset;
            length_ = count();
            block_ = block_of(offset);
            fails_ = false;
            for (uint32_t i = 0; i < length_; ++i) {
                if (faults_.stuck(wrap(target_ + i))) fails_ = true;
            }
            start(Algorithm::PAGE_WRITE, PAGE_WRITE_NS);
            return;
        }
    }
}

// The first cycle of a command; bytes the chip does not define are ignored.
void SharpSuFlash::command(uint8_t data) {
    switch (data) {
        case 0xFF:
            mode_ = ReadMode::ARRAY;
            return;
        case 0x70:
            mode_ = ReadMode::STATUS;
            return;
        case 0x71:
            mode_ = ReadMode::EXTENDED;
            return;
        case 0x90:
            mode_ = ReadMode::IDENTIFIER;
            return;
        case 0x50:
            errors_ = 0;
            block_failed_.fill(false);
            return;
        case 0x20:
            step_ = Step::ERASE_SETUP;
            mode_ = ReadMode::STATUS;
            return;
        case 0xE0:
            page_.fill(0xFF);
            step_ = Step::LOAD_COUNT_LOW;
            return;
        case 0x0C:
            step_ = Step::WRITE_COUNT_LOW;
            return;
        default:
            return;
    }
}

}  // namespace vorpelt::sim
