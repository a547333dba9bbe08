// SPDX-License-Identifier: MIT
// The 64in1 module from the hardware's side: block values 0-3 and 8-11 pick blocks 0-7,
// the bank register picks one of the block's sixteen banks.
#include "sim/carts/module64_cart.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/sim/cart_fixtures.h"

namespace vorpelt::sim {
namespace {

using namespace fixtures;

TEST(Module64Cart, BlockValuesPickTheEightBlocks) {
    const std::vector<std::pair<uint8_t, unsigned>> cases = {
        {0, 0},  {1, 1},  {2, 2},    {3, 3},    {8, 4},    {9, 5},
        {10, 6}, {11, 7}, {0x04, 0}, {0x0F, 7}, {0xF9, 5},  // bits other than 0, 1 and 3 go nowhere
    };
    for (const auto& [value, block] : cases) {
        SCOPED_TRACE(int{value});
        Module64Cart cart(numbered_rom(128));
        write_regs(cart, {{0x2081, value}, {0x2080, 0x05}});
        EXPECT_EQ(bank_at(cart, 0x0000), block * 16);
        EXPECT_EQ(bank_at(cart, 0x4000), block * 16 + 5);
    }
}

TEST(Module64Cart, A0TellsTheRegistersApart) {
    Module64Cart cart(numbered_rom(128));
    write_regs(cart, {{0x3FFF, 0x02}, {0x3FFE, 0x00}});
    EXPECT_EQ(bank_at(cart, 0x4000), 32u);  // block 2, bank 0 (no 0 -> 1)
    write_regs(cart, {{0x2000, 0x1F}});
    EXPECT_EQ(bank_at(cart, 0x4000), 47u);  // four bank bits
    write_regs(cart, {{0x0001, 0x03}, {0x4001, 0x03}, {0x6000, 0x03}, {0x1FFF, 0x01}});
    EXPECT_EQ(bank_at(cart, 0x0000), 32u);  // writes outside 2000-3FFF change nothing
    EXPECT_EQ(bank_at(cart, 0x4000), 47u);
    cart.write(0x2081, 0x03, Strobe::VIN, false);
    EXPECT_EQ(bank_at(cart, 0x0000), 32u);
    EXPECT_EQ(read_ram(cart, 0xA000), 0xFF);
    EXPECT_EQ(cart.persistent_memory(), nullptr);
}

}  // namespace
}  // namespace vorpelt::sim
