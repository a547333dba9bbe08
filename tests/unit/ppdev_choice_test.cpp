// SPDX-License-Identifier: MIT
// When a parallel port is reached through the kernel's device and when by direct I/O,
// and which base the program then reports for it.
#include <gtest/gtest.h>

#include "platform/native/port_choice.h"

namespace vorpelt::testing {
namespace {

TEST(PortChoice, KernelDeviceWhenListedAndPresentElseTheTablesBase) {
    struct Case {
        const char* what;
        uint16_t table;
        uint16_t kernel;
        bool device;
        PortWay way;
        uint16_t base;
    };
    const Case cases[] = {
        {"listed, with device file", 0x378, 0x378, true, PortWay::PPDEV, 0x378},
        {"the kernel's base wins", 0x278, 0x3BC, true, PortWay::PPDEV, 0x3BC},
        {"a PCI card the BIOS does not know", 0, 0xD010, true, PortWay::PPDEV, 0xD010},
        {"no ppdev module loaded", 0x378, 0x378, false, PortWay::DIRECT, 0x378},
        {"device file without a driver", 0x378, 0, true, PortWay::DIRECT, 0x378},
        {"no port at all", 0, 0, true, PortWay::NONE, 0},
        {"nothing listed, no file", 0, 0, false, PortWay::NONE, 0},
    };
    for (const Case& c : cases) {
        const auto choices =
            choose_ports({0, c.table, 0, 0}, {0, c.kernel, 0, 0}, {false, c.device, false, false});
        EXPECT_EQ(choices[1].way, c.way) << c.what;
        EXPECT_EQ(choices[1].base, c.base) << c.what;
        // Each port is decided on its own.
        EXPECT_EQ(choices[0].way, PortWay::NONE) << c.what;
    }
}

}  // namespace
}  // namespace vorpelt::testing
