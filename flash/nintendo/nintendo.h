// SPDX-License-Identifier: MIT
// Nintendo's 32-Mbit flash cartridges: type 1 (Sharp LH28F032SU, 64-KB blocks, 256-byte
// pages) and type 2 (Intel DA28F320J5, 128-KB blocks, 32-byte write buffer).
#pragma once

#include <cstdint>
#include <cstdio>

#include "run/context.h"

namespace vorpelt {

// The manufacturer that makes a Nintendo flash cartridge type 2.
inline constexpr uint8_t NINTENDO_INTEL = 0x89;

// Selects bank 0, asks the chip for its identifier and reads the manufacturer byte, which
// the chip detection of -e 2 and the identification both go by. The chip is left in
// identifier mode: its device byte can be read next.
uint8_t nintendo_probe_maker(Context& ctx);
// The read-array command, written as the probe writes it: the chip reads its array again.
void nintendo_read_array(Context& ctx);

// -e 2: the probe chooses the type and the whole chip is erased. 1 on success, 0 after the
// erase failure line (the caller ends the run).
uint8_t nintendo_erase_chip(Context& ctx);

// Erase count blocks of the type's chip, printing the erase failure line when it fails: 1
// on success, 0 on failure (the caller ends the run).
uint8_t nintendo_erase(Context& ctx, bool type2, int16_t count);

// Erase count blocks from block 0: 1 on success, 0 when a block reports an error or
// stays busy past the block-erase limit (nintendo_erase prints the failure).
uint8_t nintendo_erase_type1(Context& ctx, int16_t count);
uint8_t nintendo_erase_type2(Context& ctx, int16_t count);

// Program the image in file from its current position, 2048 << file_size_code bytes at
// most, padding the last page or chunk with 0xFF after the end of the file. A write that
// fails or stays busy ends the run. Returns the number of bytes written to the chip.
uint32_t nintendo_program_type1(Context& ctx, std::FILE* file);
uint32_t nintendo_program_type2(Context& ctx, std::FILE* file);

// Reads the first length bytes of the chip back and compares them with file from its
// start (0xFF past its end); a difference ends the run.
void nintendo_verify(Context& ctx, std::FILE* file, uint32_t length);

}  // namespace vorpelt
