// SPDX-License-Identifier: MIT
// The bus steps that Nintendo's flash cartridges are driven with: commands and bank
// numbers written with the WR strobe, status read back from the switchable window.
#pragma once

#include <cstdint>

#include "run/context.h"

namespace vorpelt::nintendo {

// Status bits of both chips.
inline constexpr uint8_t READY = 0x80;
// Sharp: block status at offset 2 and global status at offset 4 (after 0x71).
inline constexpr uint8_t SHARP_FAILED = 0x20;
inline constexpr uint8_t SHARP_QUEUE_FULL = 0x08;
inline constexpr uint8_t SHARP_PAGE_BUSY = 0x04;
// Intel: erase error, program error, VPEN low, locked block.
inline constexpr uint8_t INTEL_ERRORS = 0x3A;

// A command byte at 0x4000.
void command(Context& ctx, uint8_t value);
// A bank number to the bank register at 0x2000 (taken modulo 256).
void select_bank(Context& ctx, uint32_t bank);
// A status read at 0x4000 + offset, with chip select as the chips are read for status.
uint8_t status_at(Context& ctx, uint8_t offset);
// Latches the Game Boy address of a flash offset in the switchable window.
void latch_offset(Context& ctx, uint32_t offset);

// The first bank of the erase block that holds a flash offset.
constexpr uint32_t type1_block_bank(uint32_t offset) {
    return ((offset >> 16) & 0x3F) * 4;
}
constexpr uint32_t type2_block_bank(uint32_t offset) {
    return ((offset >> 17) & 0x1F) * 8;
}

// Polls the status at 0x4002 until bit 7 is 1; false when the limit ran out first.
// status receives the last byte read.
bool wait_ready(Context& ctx, uint32_t limit_ms, uint8_t& status);
// Polls the status at 0x4000 + offset while the bits of mask are set; false when the
// limit ran out first.
bool wait_clear(Context& ctx, uint8_t offset, uint8_t mask, uint32_t limit_ms);

// After a Sharp operation has finished (bit 7 of the block status seen, extended status
// selected): whether the block or the chip flagged it as failed.
bool type1_failed(Context& ctx, uint8_t block_status);

// Clears the status and leaves the chip reading its array, after a failure.
void clear_and_read_array(Context& ctx);

}  // namespace vorpelt::nintendo
