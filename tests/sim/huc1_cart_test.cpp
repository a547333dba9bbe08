// SPDX-License-Identifier: MIT
// HuC1 from the hardware's side: a 6-bit ROM bank with no upper bits at 4000-5FFF, no
// banking mode, RAM that needs no enable, and the infrared register in its place.
#include "sim/carts/huc1_cart.h"

#include <gtest/gtest.h>

#include <vector>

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

}  // namespace
}  // namespace vorpelt::sim
