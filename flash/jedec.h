// SPDX-License-Identifier: MIT
// The JEDEC command cycles of the program's own flash cartridges: two unlock writes, then
// the command byte, in one of the two command sets. The audio-in set reaches the chip
// through VIN at the chip's own 0x5555 and 0x2AAA (Game Boy addresses in bank 1 of the
// upper window); the WR set writes with the WR strobe at 0x0555 and 0x02AA.
#pragma once

#include <cstdint>

#include "bus/bus.h"

namespace vorpelt::jedec {

inline constexpr uint8_t UNLOCK_1 = 0xAA;
inline constexpr uint8_t UNLOCK_2 = 0x55;
inline constexpr uint8_t AUTOSELECT = 0x90;
inline constexpr uint8_t ERASE_SETUP = 0x80;
inline constexpr uint8_t CHIP_ERASE = 0x10;
inline constexpr uint8_t PROGRAM = 0xA0;
inline constexpr uint8_t READ_RESET = 0xF0;

inline constexpr uint16_t VIN_UNLOCK_1 = 0x5555;
inline constexpr uint16_t VIN_UNLOCK_2 = 0x2AAA;
inline constexpr uint16_t WR_UNLOCK_1 = 0x0555;
inline constexpr uint16_t WR_UNLOCK_2 = 0x02AA;

// With bank 1 in the upper window, Game Boy 0x5555 is chip offset 0x5555 and 0x2AAA (in
// bank 0) is 0x2AAA: the two audio-in addresses need one window each.
static_assert(VIN_UNLOCK_1 >= 0x4000 && VIN_UNLOCK_1 < 0x8000 && VIN_UNLOCK_2 < 0x4000);

// Latches a Game Boy address, low byte first.
void latch(Bus& bus, uint16_t address);
// A VIN write of value at address.
void vin_at(Bus& bus, uint16_t address, uint8_t value);

// The three cycles of a command in the audio-in set (bank 1 already selected).
void command_vin(Bus& bus, uint8_t command);
// The three cycles of a command in the WR set.
void command_wr(Bus& bus, uint8_t command);

}  // namespace vorpelt::jedec
