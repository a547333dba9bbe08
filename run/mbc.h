// SPDX-License-Identifier: MIT
// The MBC register operations that the transfers and the flash driver share.
#pragma once

#include <cstdint>

#include "run/context.h"

namespace vorpelt {

// MBC1 in mode 1, upper bits 0, ROM bank register 0, RAM disabled.
void mbc_reset(Context& ctx);

// Banking mode to 0x6000, then the upper bank bits (the outer block) to 0x4000.
void mbc_select_outer(Context& ctx, uint8_t mode, uint8_t outer);

// Before a header read or a page dump: an operation that left an MBC1's upper bank bits
// set (a walk of a large cartridge, a RAM walk past bank 0, a multicartridge slot) would
// show another bank at 0x0000 or 0x4000, so mode 0 and outer bank 0 are selected first.
// A run that never set them writes nothing here.
void mbc_back_to_bank_zero(Context& ctx);

}  // namespace vorpelt
