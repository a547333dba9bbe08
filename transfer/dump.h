// SPDX-License-Identifier: MIT
// -d: one page of 256 bytes of the cartridge's address space, as hex lines on the console.
#pragma once

#include <cstdint>

#include "run/context.h"

namespace vorpelt {

void dump_page(Context& ctx, uint8_t page);

}  // namespace vorpelt
