// SPDX-License-Identifier: MIT
// MBC2 from the hardware's side: A8 tells its two registers apart, and its built-in RAM
// holds 512 nibbles mirrored through A000-BFFF.
#include "sim/carts/mbc2_cart.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/sim/cart_fixtures.h"

namespace vorpelt::sim {
namespace {

using namespace fixtures;

TEST(Mbc2Cart, A8ChoosesTheRomBankRegister) {
    struct Case {
        uint16_t address;
        uint8_t data;
        unsigned bank;
    };
    const std::vector<Case> cases = {
        {0x2100, 0x03, 3}, {0x0100, 0x05, 5},  {0x3FFF, 0x0F, 15}, {0x2100, 0x00, 1},
        {0x2100, 0x10, 1}, {0x2100, 0x1E, 14}, {0x2000, 0x03, 1},  {0x3EFF, 0x03, 1},
        {0x4100, 0x03, 1}, {0x6100, 0x03, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << std::hex << c.address << " <- " << int{c.data});
        Mbc2Cart cart(numbered_rom(16), true);
        write_regs(cart, {{c.address, c.data}});
        EXPECT_EQ(bank_at(cart, 0x4000), c.bank);
        EXPECT_EQ(bank_at(cart, 0x0000), 0u);
    }
    Mbc2Cart small(numbered_rom(8), true);
    write_regs(small, {{0x2100, 0x09}});
    EXPECT_EQ(bank_at(small, 0x4000), 1u);  // 128 KB: bank 9 wraps
}

TEST(Mbc2Cart, RamEnableSitsWhereA8IsZero) {
    struct Case {
        uint16_t address;
        uint8_t data;
        bool enabled;
    };
    const std::vector<Case> cases = {
        {0x0000, 0x0A, true},  {0x3EFF, 0x0A, true},  {0x1000, 0xFA, true},
        {0x0100, 0x0A, false}, {0x0000, 0x0B, false}, {0x0000, 0x00, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << std::hex << c.address << " <- " << int{c.data});
        Mbc2Cart cart(numbered_rom(16), true);
        write_regs(cart, {{c.address, c.data}});
        write_ram(cart, 0xA000, 0x03);
        EXPECT_EQ(read_ram(cart, 0xA000), c.enabled ? 0xF3 : 0xFF);
    }
}

TEST(Mbc2Cart, RamKeepsTheLowNibbleMirroredThroughBfff) {
    Mbc2Cart cart(numbered_rom(16), true);
    write_regs(cart, {{0x0000, 0x0A}});
    write_ram(cart, 0xA000, 0x5C);
    write_ram(cart, 0xA1FF, 0xA7);
    write_ram(cart, 0xB234, 0x01);  // mirror of A034
    EXPECT_EQ(read_ram(cart, 0xA000), 0xFC);
    EXPECT_EQ(read_ram(cart, 0xA200), 0xFC);
    EXPECT_EQ(read_ram(cart, 0xBE00), 0xFC);
    EXPECT_EQ(read_ram(cart, 0xBFFF), 0xF7);
    EXPECT_EQ(read_ram(cart, 0xA034), 0xF1);
    EXPECT_EQ(cart.read(0xA000, false), 0xFF);
    ASSERT_NE(cart.persistent_memory(), nullptr);
    EXPECT_EQ(cart.persistent_memory()->size(), 512u);
    EXPECT_EQ((*cart.persistent_memory())[0x1FF], 0xF7);
    write_regs(cart, {{0x0000, 0x00}});
    write_ram(cart, 0xA000, 0x00);
    EXPECT_EQ(read_ram(cart, 0xA000), 0xFF);
    write_regs(cart, {{0x0000, 0x0A}});
    EXPECT_EQ(read_ram(cart, 0xA000), 0xFC);
}

TEST(Mbc2Cart, ALoadedImageShowsOnlyItsLowNibbles) {
    Mbc2Cart cart(numbered_rom(16), true);
    (*cart.persistent_memory())[5] = 0x36;
    write_regs(cart, {{0x0000, 0x0A}});
    EXPECT_EQ(read_ram(cart, 0xA005), 0xF6);
    EXPECT_EQ(Mbc2Cart(numbered_rom(16), false).persistent_memory(), nullptr);
}

}  // namespace
}  // namespace vorpelt::sim
