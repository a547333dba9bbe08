// SPDX-License-Identifier: MIT
// The MBC register operations that the transfers and the flash driver share.
#pragma once

#include <cstdint>

#include "run/context.h"

namespace vorpelt {

// The bank controllers' registers, as the cartridge decodes its address lines on a write,
// and the values the program writes to them.
namespace mbc {
inline constexpr uint16_t RAM_ENABLE = 0x0000;    // RAM_ON enables the RAM, anything else not
inline constexpr uint16_t ROM_BANK_LOW = 0x2000;  // MBC5: the ROM bank's low eight bits
// The ROM bank register of every controller: with address line 8 high, MBC2 takes it too.
inline constexpr uint16_t ROM_BANK = 0x2100;
inline constexpr uint16_t ROM_BANK_HIGH = 0x3000;  // MBC5: the ROM bank's ninth bit
// MBC1: the upper bank bits (the outer block of a large cartridge); MBC3: the RAM bank or
// clock register; MBC5: the RAM bank.
inline constexpr uint16_t UPPER_BANK = 0x4000;
// MBC1: banking mode, 1 puts the upper bits on the fixed window too; MBC3: the clock's
// latch, which a 0 -> 1 write closes.
inline constexpr uint16_t MODE = 0x6000;
inline constexpr uint8_t RAM_ON = 0x0A;
}  // namespace mbc

// A Bandai TAMA5 takes a register number at A001 and that register's nybble at A000,
// both with /CS, after the unlock: 0Ah written as a register number, then A000 read until
// it answers ready (its low two bits 01; the upper four float). Registers 0 and 1 hold the
// ROM bank's bits 0-3 and bit 4 (the gbdev forum's "TAMA5 (WIP)" thread, July 2017).
namespace tama5 {
inline constexpr uint16_t REGISTER_NYBBLE = 0xA000;
inline constexpr uint16_t REGISTER_NUMBER = 0xA001;
inline constexpr uint8_t ROM_BANK_LOW = 0x0;
inline constexpr uint8_t ROM_BANK_HIGH = 0x1;
inline constexpr uint8_t UNLOCK = 0xA;
inline constexpr uint8_t READY_MASK = 0x3;
inline constexpr uint8_t READY = 0x1;
// A board that never answers ready is not waited for beyond this many reads: the walk
// goes on, and the saved image's checksum tells.
inline constexpr int READY_READS = 1000;
}  // namespace tama5

// MBC1 in mode 1, upper bits 0, ROM bank register 0, RAM disabled.
void mbc_reset(Context& ctx);

// Banking mode to MODE, then the upper bank bits (the outer block) to UPPER_BANK.
void mbc_select_outer(Context& ctx, uint8_t mode, uint8_t outer);

// The outer block of a large MBC1 cartridge, in mode 1: its first bank then shows in
// the fixed window at 0x0000 as the rest of it does at 0x4000.
void mbc_enter_block(Context& ctx, uint8_t block);

// Before a header read or a page dump: an operation that left an MBC1's upper bank bits
// set (a walk of a large cartridge, a RAM walk past bank 0, a multicartridge slot) would
// show another bank at 0x0000 or 0x4000, so mode 0 and outer bank 0 are selected first.
// A run that never set them writes nothing here.
void mbc_back_to_bank_zero(Context& ctx);

// The unlock, with the wait for its answer.
void tama5_unlock(Context& ctx);
// ROM bank bank (0-31) at 0x4000-0x7FFF.
void tama5_select_rom_bank(Context& ctx, uint8_t bank);

}  // namespace vorpelt
