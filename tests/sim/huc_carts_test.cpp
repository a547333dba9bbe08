// SPDX-License-Identifier: MIT
// Hudson's HuC1 and HuC-3 from the hardware's side: a ROM bank with no upper bits at
// 4000-5FFF, no banking mode, and at 0000-1FFF the choice of what A000-BFFF shows.
#include <gtest/gtest.h>

#include <vector>

#include "sim/carts/huc1_cart.h"
#include "sim/carts/huc3_cart.h"
#include "tests/sim/cart_fixtures.h"

namespace vorpelt::sim {
namespace {

using namespace fixtures;

TEST(Huc1Cart, SixBitRomBankAndNoMbc1Registers) {
    const std::vector<BankCase> cases = {
        {"power-up", 64, {}, 0, 1},
        {"bank 33 by 2000 alone", 64, {{0x2000, 0x21}}, 0, 33},
        {"six bits", 64, {{0x3FFF, 0xFF}}, 0, 63},
        // An MBC1's upper bits and mode: RAM bank and nothing here.
        {"4000 and 6000 leave the ROM bank",
         64,
         {{0x2000, 0x05}, {0x4000, 0x01}, {0x6000, 0x01}},
         0,
         5},
    };
    for (const BankCase& c : cases) {
        SCOPED_TRACE(c.what);
        Huc1Cart cart(numbered_rom(c.banks), 0x8000, true);
        for (const auto& [address, data] : c.writes)
            write_regs(cart, {{address, data}});
        EXPECT_EQ(bank_at(cart, 0x0000), c.low);
        EXPECT_EQ(bank_at(cart, 0x4000), c.high);
    }
}

TEST(Huc1Cart, RamNeedsNoEnableAndTheInfraredRegisterTakesItsPlace) {
    Huc1Cart cart(numbered_rom(4), 0x8000, true);
    write_ram(cart, 0xA000, 0x11);  // no enable written: RAM answers
    write_regs(cart, {{0x4000, 0x03}});
    write_ram(cart, 0xA000, 0x33);
    EXPECT_EQ(cart.read(0xA000, true), 0x33);
    write_regs(cart, {{0x0000, 0x0E}});
    EXPECT_EQ(cart.read(0xA000, true), 0xC0);  // no light seen
    write_ram(cart, 0xA000, 0x01);             // the LED, not the RAM
    EXPECT_TRUE(cart.led_on());
    write_regs(cart, {{0x0000, 0x00}, {0x4000, 0x00}});  // any other value: RAM
    EXPECT_EQ(cart.read(0xA000, true), 0x11);
    write_regs(cart, {{0x4000, 0x03}});
    EXPECT_EQ(cart.read(0xA000, true), 0x33);
    EXPECT_EQ(cart.read(0xA000, false), 0xFF);  // /CS high
    EXPECT_EQ(cart.persistent_memory()->at(3 * 0x2000), 0x33);
}

TEST(Huc3Cart, SevenBitRomBankWhereZeroIsBankZero) {
    const std::vector<BankCase> cases = {
        {"power-up", 128, {}, 0, 1},
        {"0 is bank 0", 128, {{0x2000, 0x00}}, 0, 0},
        {"seven bits", 128, {{0x3FFF, 0xFF}}, 0, 127},
        {"4000 and 6000 leave the ROM bank",
         128,
         {{0x2000, 0x45}, {0x4000, 0x01}, {0x6000, 0x01}},
         0,
         0x45},
    };
    for (const BankCase& c : cases) {
        SCOPED_TRACE(c.what);
        Huc3Cart cart(numbered_rom(c.banks), 0x8000, true);
        for (const auto& [address, data] : c.writes)
            write_regs(cart, {{address, data}});
        EXPECT_EQ(bank_at(cart, 0x0000), c.low);
        EXPECT_EQ(bank_at(cart, 0x4000), c.high);
    }
}

TEST(Huc3Cart, TheSelectRegisterPicksRamReadOnlyOrWrittenTheClockOrInfrared) {
    Huc3Cart cart(numbered_rom(4), 0x8000, true);
    write_regs(cart, {{0x0000, 0x0A}, {0x4000, 0x02}});
    write_ram(cart, 0xA010, 0x5A);
    write_regs(cart, {{0x0000, 0x00}});
    EXPECT_EQ(cart.read(0xA010, true), 0x5A);  // 0: read-only
    write_ram(cart, 0xA010, 0x11);
    EXPECT_EQ(cart.read(0xA010, true), 0x5A);
    write_regs(cart, {{0x0000, 0xFB}});  // the low four bits only
    write_ram(cart, 0xA000, 0x62);
    EXPECT_EQ(cart.clock_command(), 0x62);
    write_regs(cart, {{0x0000, 0x0D}});
    EXPECT_EQ(cart.read(0xA000, true), 0x01);
    write_regs(cart, {{0x0000, 0x0E}});
    EXPECT_EQ(cart.read(0xA000, true), 0xC0);
    write_ram(cart, 0xA000, 0x01);
    EXPECT_TRUE(cart.led_on());
    write_regs(cart, {{0x0000, 0x07}});  // no feature: nothing answers, nothing is taken
    EXPECT_EQ(cart.read(0xA010, true), 0xFF);
    write_ram(cart, 0xA010, 0x22);
    EXPECT_EQ(cart.persistent_memory()->at(2 * 0x2000 + 0x10), 0x5A);
}

}  // namespace
}  // namespace vorpelt::sim
