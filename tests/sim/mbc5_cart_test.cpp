// SPDX-License-Identifier: MIT
// MBC5 from the hardware's side: a 9-bit ROM bank where 0 is bank 0, RAM enabled by
// exactly 0Ah, sixteen RAM banks that wrap on smaller RAMs.
#include "sim/carts/mbc5_cart.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/sim/cart_fixtures.h"

namespace vorpelt::sim {
namespace {

using namespace fixtures;

TEST(Mbc5Cart, NineBitRomBank) {
    struct Case {
        const char* what;
        std::size_t banks;
        std::vector<std::pair<uint16_t, uint8_t>> writes;
        unsigned bank;
    };
    const std::vector<Case> cases = {
        {"power-up", 512, {}, 1},
        {"0 is bank 0", 512, {{0x2000, 0x00}}, 0},
        {"low byte", 512, {{0x2FFF, 0xA5}}, 0xA5},
        {"bit 8 alone: 100h", 512, {{0x3000, 0x01}, {0x2000, 0x00}}, 0x100},
        {"bit 8 at 3FFF, low byte kept", 512, {{0x2000, 0x34}, {0x3FFF, 0x01}}, 0x134},
        {"bit 8 takes D0 only", 512, {{0x2000, 0x01}, {0x3000, 0xFE}}, 0x001},
        {"1FFh", 512, {{0x2000, 0xFF}, {0x3000, 0x01}}, 0x1FF},
        {"bit 8 cleared again", 512, {{0x3000, 0x01}, {0x2000, 0x07}, {0x3000, 0x00}}, 0x07},
        {"4 MB: 100h wraps to 0", 256, {{0x3000, 0x01}, {0x2000, 0x00}}, 0},
        {"4 MB: 1FFh wraps to FFh", 256, {{0x3000, 0x01}, {0x2000, 0xFF}}, 0xFF},
        {"4000-7FFF writes are no bank", 512, {{0x4000, 0x05}, {0x6000, 0x05}}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Mbc5Cart cart(numbered_rom(c.banks), 0, true);
        for (const auto& [address, data] : c.writes)
            write_regs(cart, {{address, data}});
        EXPECT_EQ(bank_at(cart, 0x4000), c.bank);
        EXPECT_EQ(bank_at(cart, 0x0000), 0u);
    }
}

TEST(Mbc5Cart, OnlyExactly0AhEnablesRam) {
    const std::vector<std::pair<uint8_t, bool>> cases = {
        {0x0A, true}, {0x1A, false}, {0xFA, false}, {0x0B, false}, {0x00, false},
    };
    for (const auto& [value, enables] : cases) {
        SCOPED_TRACE(int{value});
        Mbc5Cart cart(numbered_rom(4), 0x2000, true);
        write_regs(cart, {{0x1000, value}});
        write_ram(cart, 0xA000, 0x42);
        EXPECT_EQ(read_ram(cart, 0xA000), enables ? 0x42 : 0xFF);
    }
}

// Marks each RAM bank 0-15 in turn, then reports what each bank value reads back.
std::vector<unsigned> ram_banks_seen(Mbc5Cart& cart) {
    write_regs(cart, {{0x0000, 0x0A}});
    for (uint8_t bank = 0; bank < 16; ++bank) {
        write_regs(cart, {{0x4000, bank}});
        write_ram(cart, 0xA000, bank);
    }
    std::vector<unsigned> seen;
    for (uint8_t bank = 0; bank < 16; ++bank) {
        write_regs(cart, {{0x5FFF, bank}});
        seen.push_back(read_ram(cart, 0xA000));
    }
    return seen;
}

TEST(Mbc5Cart, RamBanksWrapOnTheRamSize) {
    using Banks = std::vector<unsigned>;
    Mbc5Cart full(numbered_rom(4), 0x20000, true);
    EXPECT_EQ(ram_banks_seen(full), (Banks{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}));
    EXPECT_EQ((*full.persistent_memory())[15 * 0x2000], 15);
    Mbc5Cart quarter(numbered_rom(4), 0x8000, true);
    EXPECT_EQ(ram_banks_seen(quarter),
              (Banks{12, 13, 14, 15, 12, 13, 14, 15, 12, 13, 14, 15, 12, 13, 14, 15}));
    // On a rumble board bit 3 runs the motor: banks 8-15 are banks 0-7.
    Mbc5Cart rumble(numbered_rom(4), 0x20000, true, true);
    EXPECT_EQ(ram_banks_seen(rumble),
              (Banks{8, 9, 10, 11, 12, 13, 14, 15, 8, 9, 10, 11, 12, 13, 14, 15}));
    EXPECT_EQ(Mbc5Cart(numbered_rom(4), 0x2000, false).persistent_memory(), nullptr);
}

}  // namespace
}  // namespace vorpelt::sim
