// SPDX-License-Identifier: MIT
// The Pocket Camera's board from the hardware's side: sixteen RAM banks, and the
// register bank that takes their place at A000-BFFF.
#include "sim/carts/camera_cart.h"

#include <gtest/gtest.h>

#include "tests/sim/cart_fixtures.h"

namespace vorpelt::sim {
namespace {

using namespace fixtures;

TEST(CameraCart, SixteenRamBanksAndTheRegisterBankInTheirPlace) {
    CameraCart cart(numbered_rom(64), 0x20000, true);
    write_regs(cart, {{0x2000, 0x3F}});
    EXPECT_EQ(bank_at(cart, 0x4000), 63u);
    write_ram(cart, 0xA000, 0x77);  // RAM not enabled: not taken
    write_regs(cart, {{0x0000, 0x0A}});
    for (uint8_t bank = 0; bank < 16; ++bank) {
        write_regs(cart, {{0x4000, bank}});
        write_ram(cart, 0xA123, static_cast<uint8_t>(0xB0 + bank));
    }
    write_regs(cart, {{0x4000, 0x10}});
    write_ram(cart, 0xA000, 0x03);             // start a capture
    write_ram(cart, 0xA0B5, 0x42);             // A035, through the mirror at A080
    write_ram(cart, 0xA123, 0x99);             // A023: a register, not RAM
    EXPECT_EQ(cart.read(0xA000, true), 0x02);  // ready at once
    EXPECT_EQ(cart.read(0xA001, true), 0x00);  // written only
    EXPECT_EQ(cart.camera_register(0x35), 0x42);
    const std::vector<uint8_t>& ram = *cart.persistent_memory();
    for (std::size_t bank = 0; bank < 16; ++bank)
        EXPECT_EQ(ram[bank * 0x2000 + 0x123], 0xB0 + bank) << bank;
    EXPECT_EQ(ram[0], 0xFF);
}

}  // namespace
}  // namespace vorpelt::sim
