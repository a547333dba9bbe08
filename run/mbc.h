// The two MBC register operations that the transfers and the flash driver share.
#pragma once

#include <cstdint>

#include "bus/bus.h"

namespace vorpelt {

// MBC1 in mode 1, upper bits 0, ROM bank register 0, RAM disabled.
void mbc_reset(Bus& bus);

// Banking mode to 0x6000, then the upper bank bits (the outer block) to 0x4000.
void mbc_select_outer(Bus& bus, uint8_t mode, uint8_t outer);

}  // namespace vorpelt
