// SPDX-License-Identifier: MIT
// The BIOS table of parallel-port base addresses, shared by every backend that hangs on a
// parallel port.
#pragma once

#include <cstdint>

#include "platform/platform.h"

namespace vorpelt {

// The base of parallel port n (1 = LPT1), 0 when the machine has none there. The table
// has four entries; any other number would read unrelated words, so it finds nothing.
inline uint16_t parallel_port_base(Platform& platform, uint16_t n) {
    if (n < 1 || n > 4) return 0;
    return platform.bios_word(static_cast<uint16_t>(0x08 + 2 * (n - 1)));
}

}  // namespace vorpelt
