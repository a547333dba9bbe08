// SPDX-License-Identifier: MIT
// Where the parallel ports are: the BIOS's table and the kernel's list.
#pragma once

#include <array>
#include <cstdint>

namespace vorpelt {

// LPT1-LPT4 as the BIOS left them at physical 0x408; where low memory cannot be read,
// the bases of the kernel's parport0-parport3 instead.
std::array<uint16_t, 4> read_lpt_table();

// The base address of the kernel's parportN (/proc/sys/dev/parport/parportN/base-addr),
// or 0 when the kernel has no such port.
uint16_t kernel_port_base(unsigned index);

}  // namespace vorpelt
