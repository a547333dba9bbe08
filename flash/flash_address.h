// SPDX-License-Identifier: MIT
// Reaching a flash offset through the cartridge's mapper, and reading the byte there.
#pragma once

#include <cstdint>

#include "run/context.h"

namespace vorpelt {

// Selects the outer block (MBC1-style addressing) and the bank that hold offset, and
// latches its Game Boy address for the next flash_read or cart_write_vin.
void flash_set_address(Context& ctx, uint32_t offset);

// A ROM read (no chip select) at the latched address.
uint8_t flash_read(Context& ctx);

}  // namespace vorpelt
