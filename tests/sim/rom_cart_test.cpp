// SPDX-License-Identifier: MIT
// A cartridge without a controller: ROM in 0000-7FFF whatever is written there, RAM
// that answers to /CS alone.
#include "sim/carts/rom_cart.h"

#include <gtest/gtest.h>

#include "tests/sim/cart_fixtures.h"

namespace vorpelt::sim {
namespace {

using namespace fixtures;

TEST(RomCart, RomIgnoresMapperWritesAndRamNeedsNoEnable) {
    RomCart cart(numbered_rom(4), 0x2000);
    write_regs(cart, {{0x0000, 0x00}, {0x2000, 0x03}, {0x4000, 0x01}, {0x6000, 0x01}});
    EXPECT_EQ(bank_at(cart, 0x0000), 0u);
    EXPECT_EQ(bank_at(cart, 0x4000), 1u);  // only A0-A14: the first 32 KB of the image
    write_ram(cart, 0xA000, 0x12);
    write_ram(cart, 0xBFFF, 0x34);
    EXPECT_EQ(read_ram(cart, 0xA000), 0x12);
    EXPECT_EQ(read_ram(cart, 0xBFFF), 0x34);
    EXPECT_EQ(cart.read(0xA000, false), 0xFF);
    cart.write(0xA000, 0x56, Strobe::WR, false);
    cart.write(0xA000, 0x78, Strobe::VIN, true);
    EXPECT_EQ(read_ram(cart, 0xA000), 0x12);
}

TEST(RomCart, WithoutRamTheWindowFloatsAndAShortImageSitsInA32KbChip) {
    std::vector<uint8_t> image(0x5000, 0x77);
    RomCart cart(image, 0);
    write_ram(cart, 0xA000, 0x12);
    EXPECT_EQ(read_ram(cart, 0xA000), 0xFF);
    EXPECT_EQ(cart.read(0x4FFF, false), 0x77);
    EXPECT_EQ(cart.read(0x5000, false), 0xFF);
    EXPECT_EQ(cart.read(0x7FFF, false), 0xFF);
}

}  // namespace
}  // namespace vorpelt::sim
