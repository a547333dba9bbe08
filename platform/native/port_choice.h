// SPDX-License-Identifier: MIT
// Which way each parallel port is reached: through the kernel's device, by direct I/O,
// or not at all, and which number it has. Kept apart from the system calls so that the
// rule can be tested.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace vorpelt {

enum class PortWay { NONE, PPDEV, DIRECT };

// What the backends are told for a kernel port that has no I/O base of its own (a USB
// bridge, a GPIO board): a base no PC gives a parallel port, whose five addresses reach
// only the device.
inline constexpr uint16_t NO_BASE_STAND_IN = 0xFFF0;

// One of the kernel's ports: parportN, its base-addr (0 = none) and whether
// /dev/parportN exists.
struct KernelPort {
    unsigned index = 0;
    uint16_t base = 0;
    bool device = false;
};

struct PortChoice {
    PortWay way = PortWay::NONE;
    uint16_t base = 0;          // what bios_word reports for the port
    unsigned kernel_index = 0;  // parportN, for PPDEV
};

// Port N is the BIOS's LPT N. With the BIOS table (bios), LPT N is the kernel's port of
// the same base, through its device where it has one and by direct I/O otherwise; the
// kernel's other ports take the free numbers after, in the kernel's order. Without the
// table, the kernel's ports are numbered as a BIOS numbers them: 0x3BC, 0x378, 0x278
// first, then the others in the kernel's order. A port without device or base is
// skipped: nothing can reach it.
std::array<PortChoice, 4> choose_ports(const std::optional<std::array<uint16_t, 4>>& bios,
                                       const std::vector<KernelPort>& kernel);

}  // namespace vorpelt
