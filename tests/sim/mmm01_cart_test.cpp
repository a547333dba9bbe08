// SPDX-License-Identifier: MIT
// MMM01 from the hardware's side: the unmapped start that shows the menu, the game chosen
// by the registers, and the bits that the game can no longer change once it is mapped.
#include "sim/carts/mmm01_cart.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/sim/cart_fixtures.h"

namespace vorpelt::sim {
namespace {

using namespace fixtures;

// MAP is 0000-1FFF bit 6; a game's base comes from the bits written before it.
TEST(Mmm01Cart, RegistersSelectTheseBanks) {
    const std::vector<BankCase> cases = {
        {"power-up: the last 32 KB", 64, {}, 62, 63},
        {"unmapped: the bank registers do not show", 64, {{0x2000, 5}, {0x4000, 0x30}}, 62, 63},
        {"unmapped: a small ROM's last 32 KB", 8, {}, 6, 7},
        {"RAM enable alone does not map", 64, {{0x0000, 0x0A}}, 62, 63},
        {"mapped with bank 0: as an MBC1", 64, {{0x0000, 0x40}}, 0, 1},
        {"mapped: the game selects its banks", 64, {{0x0000, 0x40}, {0x2000, 0x05}}, 0, 5},
        {"mapped: bank 0 reads as 1", 64, {{0x0000, 0x40}, {0x2000, 0x00}}, 0, 1},
        {"game at 512 KB (RB5)", 64, {{0x2000, 0x20}, {0x0000, 0x40}}, 0x20, 0x21},
        {"game at 512 KB selects within it",
         64,
         {{0x2000, 0x20}, {0x0000, 0x40}, {0x2000, 0x03}},
         0x20,
         0x23},
        {"RB5-RB6 are fixed once mapped",
         64,
         {{0x2000, 0x20}, {0x0000, 0x40}, {0x2000, 0x40}},
         0x20,
         0x21},
        {"RB7-RB8 from 4000-5FFF bits 4-5", 512, {{0x4000, 0x10}, {0x0000, 0x40}}, 0x80, 0x81},
        // The mask fixes RB1-RB2: a 64 KB game at bank 6, whose bank 0 is bank 6.
        {"masked game: its base",
         64,
         {{0x2000, 0x06}, {0x6000, 0x03 << 2}, {0x0000, 0x40}},
         0x06,
         0x07},
        {"masked game: only the free bits change",
         64,
         {{0x2000, 0x06}, {0x6000, 0x03 << 2}, {0x0000, 0x40}, {0x2000, 0x1F}},
         0x06,
         0x1F},
        {"masked bits cannot be written, even unmapped",
         64,
         {{0x6000, 0x03 << 2}, {0x2000, 0x06}, {0x0000, 0x40}},
         0x00,
         0x01},
        {"mask fixed once mapped",
         64,
         {{0x2000, 0x06}, {0x0000, 0x40}, {0x6000, 0x03 << 2}, {0x2000, 0x01}},
         0x00,
         0x01},
        {"a second MAP changes nothing",
         64,
         {{0x0000, 0x40}, {0x2000, 0x02}, {0x0000, 0x40}},
         0,
         2},
    };
    for (const BankCase& c : cases) {
        SCOPED_TRACE(c.what);
        Mmm01Cart cart(numbered_rom(c.banks), 0);
        for (const auto& [address, data] : c.writes)
            write_regs(cart, {{address, data}});
        EXPECT_EQ(bank_at(cart, 0x0000), c.low);
        EXPECT_EQ(bank_at(cart, 0x4000), c.high);
    }
}

TEST(Mmm01Cart, RamIsEnabledByANibbleOfAAndOnlyOnTheWriteStrobe) {
    Mmm01Cart cart(numbered_rom(8), 0x8000);
    write_ram(cart, 0xA010, 0x11);  // disabled: lost
    EXPECT_EQ(read_ram(cart, 0xA010), 0xFF);
    write_regs(cart, {{0x0000, 0x0A}});
    write_ram(cart, 0xA010, 0x11);
    cart.write(0xA010, 0x22, Strobe::VIN, true);  // not wired to the controller
    EXPECT_EQ(read_ram(cart, 0xA010), 0x11);
    // Bank 2 in mode 1, then mapped: the game keeps choosing RA0-RA1.
    write_regs(cart, {{0x6000, 0x01}, {0x4000, 0x02}, {0x0000, 0x4A}});
    write_ram(cart, 0xA010, 0x33);
    write_regs(cart, {{0x4000, 0x00}});
    EXPECT_EQ(read_ram(cart, 0xA010), 0x11);
    write_regs(cart, {{0x4000, 0x02}});
    EXPECT_EQ(read_ram(cart, 0xA010), 0x33);
    write_regs(cart, {{0x0000, 0x00}});
    EXPECT_EQ(read_ram(cart, 0xA010), 0xFF);
}

// The RAM mask locks RA0-RA1 for game selection; mode 0 holds the game's own bits at 0.
TEST(Mmm01Cart, RamMaskFixesTheGamesRamBank) {
    Mmm01Cart cart(numbered_rom(8), 0x8000);
    write_regs(cart, {{0x6000, 0x01}, {0x4000, 0x01}, {0x0000, 0x1A}});  // RA0 chosen, masked
    write_ram(cart, 0xA000, 0x44);
    write_regs(cart, {{0x4000, 0x00}, {0x0000, 0x5A}, {0x4000, 0x02}});  // RA0 stays 1
    write_ram(cart, 0xA001, 0x55);
    write_regs(cart, {{0x6000, 0x00}});  // mode 0: RA1, the game's bit, reads as 0
    EXPECT_EQ(read_ram(cart, 0xA000), 0x44);
    EXPECT_EQ(read_ram(cart, 0xA001), 0xFF);
    write_regs(cart, {{0x6000, 0x01}});
    EXPECT_EQ(read_ram(cart, 0xA001), 0x55);
}

}  // namespace
}  // namespace vorpelt::sim
