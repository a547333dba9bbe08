// SPDX-License-Identifier: MIT
// Nintendo's 32-Mbit flash cartridges: type 1 (Sharp LH28F032SU, 64-KB blocks, 256-byte
// pages) and type 2 (Intel DA28F320J5, 128-KB blocks, 32-byte write buffer).
#pragma once

#include <cstdint>
#include <cstdio>

#include "run/context.h"

namespace vorpelt {

// The manufacturer byte that the chip detection of -e 2 reads (0x89: Intel, type 2).
uint8_t nintendo_probe_maker(Context& ctx);

// Erase count blocks from block 0: 1 on success, 0 when a block reports an error or
// stays busy past the block-erase limit (the caller prints the failure and ends the run).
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
