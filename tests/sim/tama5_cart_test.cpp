// SPDX-License-Identifier: MIT
// Bandai's TAMA5 from the hardware's side: registers one nybble at a time behind
// A001 (the number) and A000 (the nybble), taken only once unlocked, its ROM bank there
// and not in 0000-7FFF, and 32 bytes of RAM reached through its registers alone.
#include "sim/carts/tama5_cart.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <utility>
#include <vector>

#include "tests/sim/cart_fixtures.h"

namespace vorpelt::sim {
namespace {

using namespace fixtures;

// Each pair: the register number written to A001, then the nybble to A000.
void set_regs(Cartridge& cart, std::initializer_list<std::pair<uint8_t, uint8_t>> writes) {
    for (const auto& [reg, nybble] : writes) {
        write_ram(cart, 0xA001, reg);
        write_ram(cart, 0xA000, nybble);
    }
}

// What register reg reads at A000.
uint8_t get_reg(Cartridge& cart, uint8_t reg) {
    write_ram(cart, 0xA001, reg);
    return read_ram(cart, 0xA000);
}

constexpr uint8_t UNLOCK = 0x0A;

TEST(Tama5Cart, TheUnlockAndTheStatusRegister) {
    Tama5Cart cart(numbered_rom(32), true);
    EXPECT_EQ(read_ram(cart, 0xA000), 0xF0);  // upper nybble floating
    EXPECT_EQ(read_ram(cart, 0xA001), 0xFF);
    set_regs(cart, {{0x0, 0x5}});  // locked: the bank is not taken
    EXPECT_EQ(bank_at(cart, 0x4000), 0u);
    EXPECT_EQ(get_reg(cart, UNLOCK), 0xF1);     // ready
    EXPECT_EQ(read_ram(cart, 0xB000), 0xF1);    // address bit 0 alone decides
    EXPECT_EQ(cart.read(0xA000, false), 0xFF);  // /CS high
    set_regs(cart, {{0x0, 0x5}});
    EXPECT_EQ(bank_at(cart, 0x4000), 5u);
}

// The notes leave open whether the registers take nybbles before the unlock: the other
// reading takes them from power-up.
TEST(Tama5Cart, RegistersBeforeTheUnlockUnderTheOtherReading) {
    Tama5Cart cart(numbered_rom(32), true, true);
    set_regs(cart, {{0x0, 0x5}});
    EXPECT_EQ(bank_at(cart, 0x4000), 5u);
}

TEST(Tama5Cart, FiveBitRomBankInItsRegistersOnly) {
    const std::vector<BankCase> cases = {
        {"power-up", 32, {}, 0, 0},
        // An MBC's bank and RAM registers: nothing here.
        {"0000-7FFF writes do nothing", 32, {{0x0000, 0x0A}, {0x2000, 0x05}, {0x4000, 0x01}}, 0, 0},
    };
    for (const BankCase& c : cases) {
        SCOPED_TRACE(c.what);
        Tama5Cart cart(numbered_rom(c.banks), true);
        get_reg(cart, UNLOCK);
        for (const auto& [address, data] : c.writes)
            write_regs(cart, {{address, data}});
        EXPECT_EQ(bank_at(cart, 0x0000), c.low);
        EXPECT_EQ(bank_at(cart, 0x4000), c.high);
    }
    Tama5Cart cart(numbered_rom(32), true);
    get_reg(cart, UNLOCK);
    set_regs(cart, {{0x1, 0xF}, {0x0, 0xF3}});  // bit 4 of 1, the low nybble of the data
    EXPECT_EQ(bank_at(cart, 0x4000), 0x13u);
    set_regs(cart, {{0x0, 0x0}});  // 0 is bank 0; bit 4 stays
    EXPECT_EQ(bank_at(cart, 0x4000), 0x10u);
    set_regs(cart, {{0x1, 0x0}});
    EXPECT_EQ(bank_at(cart, 0x4000), 0u);
}

TEST(Tama5Cart, ThirtyTwoBytesOfRamThroughTheRegisters) {
    Tama5Cart cart(numbered_rom(2), true);
    get_reg(cart, UNLOCK);
    // Write 5Ah to cell 13h: data in, then command (write, address bit 4), then address.
    set_regs(cart, {{0x4, 0xA}, {0x5, 0x5}, {0x6, 0x1}, {0x7, 0x3}});
    set_regs(cart, {{0x4, 0x6}, {0x5, 0xC}, {0x6, 0x0}, {0x7, 0x3}});  // C6h to cell 03h
    set_regs(cart, {{0x6, 0x8}, {0x7, 0x3}});  // a clock command: neither written nor read
    EXPECT_EQ(cart.persistent_memory()->size(), 32u);
    EXPECT_EQ(cart.persistent_memory()->at(0x13), 0x5A);
    EXPECT_EQ(cart.persistent_memory()->at(0x03), 0xC6);
    set_regs(cart, {{0x6, 0x3}, {0x7, 0x3}});  // read cell 13h
    EXPECT_EQ(get_reg(cart, 0xC), 0xFA);
    EXPECT_EQ(get_reg(cart, 0xD), 0xF5);
    set_regs(cart, {{0x6, 0x2}, {0x7, 0x3}});
    EXPECT_EQ(get_reg(cart, 0xC), 0xF6);
    EXPECT_EQ(get_reg(cart, 0xD), 0xFC);
    EXPECT_EQ(get_reg(cart, 0x4), 0xF0);  // the data in is not read back
    // The RAM window is the registers: a plain RAM write reaches no cell.
    write_ram(cart, 0xA010, 0x77);
    EXPECT_EQ(cart.persistent_memory()->at(0x10), 0xFF);
    EXPECT_EQ(Tama5Cart(numbered_rom(2), false).persistent_memory(), nullptr);
}

}  // namespace
}  // namespace vorpelt::sim
