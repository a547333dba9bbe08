// SPDX-License-Identifier: MIT
// Which way each parallel port is reached: through the kernel's device, by direct I/O,
// or not at all. Kept apart from the system calls so that the rule can be tested.
#pragma once

#include <array>
#include <cstdint>

namespace vorpelt {

enum class PortWay { NONE, PPDEV, DIRECT };

struct PortChoice {
    PortWay way = PortWay::NONE;
    uint16_t base = 0;  // what bios_word reports for the port
};

// Port N is the kernel's parport(N-1). The kernel's device is used when the kernel lists
// the port (kernel_bases, 0 = not listed; a device file without a listed port has no
// driver behind it) and its device file exists; its base is then the kernel's. Otherwise
// the table's base (0 = no port) is reached by direct I/O.
std::array<PortChoice, 4> choose_ports(const std::array<uint16_t, 4>& table,
                                       const std::array<uint16_t, 4>& kernel_bases,
                                       const std::array<bool, 4>& device_files);

}  // namespace vorpelt
