// SPDX-License-Identifier: MIT
// Where the parallel ports are: the BIOS's table and the kernel's list.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/native/port_choice.h"

namespace vorpelt {

// LPT1-LPT4 as the BIOS left them at physical 0x408; nothing where low memory cannot be
// read (no privileges, not a PC) or the BIOS listed no port at all (a firmware without
// the old table). refused is set when /dev/mem is there but the user may not read it.
std::optional<std::array<uint16_t, 4>> read_bios_lpt_table(bool& refused);

// The kernel's parallel ports (/proc/sys/dev/parport/parportN) in the kernel's order.
std::vector<KernelPort> kernel_ports();

}  // namespace vorpelt
