// SPDX-License-Identifier: MIT
// Which number each parallel port gets, whether it is reached through the kernel's
// device or by direct I/O, and which base the program then reports for it.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "platform/native/port_choice.h"

namespace vorpelt::testing {
namespace {

// "K378/1" = parport1's device, base 0x378; "D278" = direct I/O at 0x278; "-" = none.
std::string describe(const std::array<PortChoice, 4>& choices) {
    std::string text;
    for (const PortChoice& choice : choices) {
        char item[16];
        if (choice.way == PortWay::PPDEV) {
            std::snprintf(item, sizeof item, "K%X/%u", choice.base, choice.kernel_index);
        } else if (choice.way == PortWay::DIRECT) {
            std::snprintf(item, sizeof item, "D%X", choice.base);
        } else {
            std::snprintf(item, sizeof item, "-");
        }
        text += text.empty() ? item : std::string(" ") + item;
    }
    return text;
}

constexpr uint16_t STAND_IN = NO_BASE_STAND_IN;

TEST(PortChoice, PortNIsTheBiosLptNOrTheKernelsPortsInBiosOrder) {
    using Bios = std::optional<std::array<uint16_t, 4>>;
    struct Case {
        const char* what;
        Bios bios;
        std::vector<KernelPort> kernel;
        std::string expected;
    };
    const std::string stand_in = [] {
        char text[8];
        std::snprintf(text, sizeof text, "%X", STAND_IN);
        return std::string(text);
    }();
    const Case cases[] = {
        {"the kernel numbers LPT2 first; the BIOS table decides",
         Bios{{0x378, 0x278, 0, 0}},
         {{0, 0x278, true}, {1, 0x378, true}},
         "K378/1 K278/0 - -"},
        {"no table: 0x3BC, 0x378, 0x278 first, then the kernel's order",
         std::nullopt,
         {{0, 0xD010, true}, {1, 0x278, true}, {2, 0x3BC, true}, {3, 0x378, true}},
         "K3BC/2 K378/3 K278/1 KD010/0"},
        {"no table, a legacy port without its device file goes direct",
         std::nullopt,
         {{0, 0x278, false}, {1, 0x378, true}},
         "K378/1 D278 - -"},
        {"in the table, no ppdev module loaded",
         Bios{{0x378, 0, 0, 0}},
         {{0, 0x378, false}},
         "D378 - - -"},
        {"in the table, the kernel has no driver for it", Bios{{0x378, 0, 0, 0}}, {}, "D378 - - -"},
        {"a base-0 port (USB bridge) takes the first free number",
         Bios{{0x378, 0, 0, 0}},
         {{0, 0, true}},
         "D378 K" + stand_in + "/0 - -"},
        {"a PCI card the BIOS does not know fills the empty LPT1",
         Bios{{0, 0x278, 0, 0}},
         {{0, 0xD010, true}},
         "KD010/0 D278 - -"},
        {"a base-0 port without its device cannot be reached",
         std::nullopt,
         {{0, 0, false}},
         "- - - -"},
        {"more ports than numbers",
         std::nullopt,
         {{0, 0xD000, true},
          {1, 0xD010, true},
          {2, 0xD020, true},
          {3, 0xD030, true},
          {4, 0xD040, true}},
         "KD000/0 KD010/1 KD020/2 KD030/3"},
        {"nothing anywhere", std::nullopt, {}, "- - - -"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(describe(choose_ports(c.bios, c.kernel)), c.expected) << c.what;
    }
}

}  // namespace
}  // namespace vorpelt::testing
