// SPDX-License-Identifier: MIT
// MBC1 from the hardware's side: which banks its registers select, and how its RAM is
// enabled and banked, for the ROM and RAM sizes that change the wiring.
#include "sim/carts/mbc1_cart.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/sim/cart_fixtures.h"

namespace vorpelt::sim {
namespace {

using namespace fixtures;

TEST(Mbc1Cart, RegistersSelectTheseBanks) {
    const std::vector<BankCase> cases = {
        {"power-up", 128, {}, 0, 1},
        {"BANK1 0 reads as 1", 128, {{0x2000, 0x00}}, 0, 1},
        {"BANK1 takes 5 bits", 128, {{0x2000, 0x1F}}, 0, 0x1F},
        {"20h: zero in all 5 bits", 128, {{0x2000, 0x20}}, 0, 1},
        {"21h: bit 5 dropped", 128, {{0x2000, 0x21}}, 0, 1},
        {"A13-A15 decode: 2100", 128, {{0x2100, 0x05}}, 0, 5},
        {"A13-A15 decode: 3FFF", 128, {{0x3FFF, 0x06}}, 0, 6},
        {"A13-A15 decode: 2080", 128, {{0x2080, 0x07}}, 0, 7},
        {"bank 20h becomes 21h at 4000", 128, {{0x4000, 1}, {0x2000, 0}}, 0, 0x21},
        {"bank 40h becomes 41h", 128, {{0x4000, 2}, {0x2000, 0}}, 0, 0x41},
        {"bank 60h becomes 61h", 128, {{0x4000, 3}, {0x2000, 0}}, 0, 0x61},
        {"BANK2 takes 2 bits", 128, {{0x4000, 0x07}, {0x2000, 0x05}}, 0, 0x65},
        {"mode 1: 20h in 0000-3FFF", 128, {{0x6000, 1}, {0x4000, 1}}, 0x20, 0x21},
        {"mode 1: 40h in 0000-3FFF", 128, {{0x6000, 1}, {0x4000, 2}}, 0x40, 0x41},
        {"mode 1: 60h in 0000-3FFF", 128, {{0x6000, 1}, {0x4000, 3}, {0x2000, 4}}, 0x60, 0x64},
        {"mode 0 again: bank 0 back", 128, {{0x6000, 1}, {0x4000, 3}, {0x6000, 0}}, 0, 0x61},
        {"mode takes bit 0 only", 128, {{0x6000, 2}, {0x4000, 1}}, 0, 0x21},
        {"1 MB: BANK2 is A19", 64, {{0x4000, 1}, {0x2000, 2}}, 0, 0x22},
        {"1 MB: A20 is not there", 64, {{0x4000, 2}, {0x2000, 2}}, 0, 0x02},
        {"1 MB mode 1: 20h low", 64, {{0x6000, 1}, {0x4000, 1}}, 0x20, 0x21},
        {"512 KB: BANK2 goes nowhere", 32, {{0x4000, 3}, {0x2000, 3}}, 0, 3},
        {"512 KB mode 1: bank 0 low", 32, {{0x6000, 1}, {0x4000, 1}}, 0, 1},
        {"128 KB: bank 9 wraps to 1", 8, {{0x2000, 9}}, 0, 1},
        {"128 KB: bank 0Fh wraps to 7", 8, {{0x2000, 0x0F}}, 0, 7},
        {"writes to RAM enable leave banks", 128, {{0x2000, 3}, {0x0000, 0x0A}}, 0, 3},
    };
    for (const BankCase& c : cases) {
        SCOPED_TRACE(c.what);
        Mbc1Cart cart(numbered_rom(c.banks), 0);
        for (const auto& [address, data] : c.writes)
            write_regs(cart, {{address, data}});
        EXPECT_EQ(bank_at(cart, 0x0000), c.low);
        EXPECT_EQ(bank_at(cart, 0x4000), c.high);
        EXPECT_EQ(cart.read(0x7FFF, false), 0x55);
    }
}

TEST(Mbc1Cart, RamEnableLooksAtTheLowNibble) {
    const std::vector<std::pair<uint8_t, bool>> cases = {
        {0x0A, true}, {0x1A, true}, {0xFA, true}, {0x00, false}, {0x0B, false}, {0xA0, false},
    };
    for (const auto& [value, enables] : cases) {
        SCOPED_TRACE(value);
        Mbc1Cart cart(numbered_rom(8), 0x2000);
        write_regs(cart, {{0x0000, 0x0A}});
        write_ram(cart, 0xA123, 0x42);
        write_regs(cart, {{0x1FFF, value}});
        write_ram(cart, 0xA123, 0x99);  // lands only when enabled
        EXPECT_EQ(read_ram(cart, 0xA123), enables ? 0x99 : 0xFF);
        write_regs(cart, {{0x0000, 0x0A}});
        EXPECT_EQ(read_ram(cart, 0xA123), enables ? 0x99 : 0x42);
    }
}

TEST(Mbc1Cart, RamAnswersOnlyWithChipSelectAndTheWriteStrobe) {
    Mbc1Cart cart(numbered_rom(8), 0x2000);
    write_regs(cart, {{0x0000, 0x0A}});
    write_ram(cart, 0xA000, 0x11);
    cart.write(0xA000, 0x22, Strobe::WR, false);  // /CS high
    cart.write(0xA000, 0x33, Strobe::VIN, true);  // VIN is not wired
    cart.write(0x2000, 0x05, Strobe::VIN, false);
    EXPECT_EQ(read_ram(cart, 0xA000), 0x11);
    EXPECT_EQ(cart.read(0xA000, false), 0xFF);
    EXPECT_EQ(bank_at(cart, 0x4000), 1u);
    EXPECT_EQ(cart.read(0x8000, true), 0xFF);
    EXPECT_EQ(cart.read(0xC000, true), 0xFF);
}

// Writes a marker into each RAM bank 0-3 through BANK2 in mode 1 and reports what
// bank 0-3 then read back.
std::vector<uint8_t> ram_banks_seen(Mbc1Cart& cart, uint8_t mode) {
    write_regs(cart, {{0x0000, 0x0A}, {0x6000, mode}});
    for (uint8_t bank = 0; bank < 4; ++bank) {
        write_regs(cart, {{0x4000, bank}});
        write_ram(cart, 0xBFFF, static_cast<uint8_t>(0xB0 + bank));
    }
    std::vector<uint8_t> seen;
    for (uint8_t bank = 0; bank < 4; ++bank) {
        write_regs(cart, {{0x4000, bank}});
        seen.push_back(read_ram(cart, 0xBFFF));
    }
    return seen;
}

TEST(Mbc1Cart, RamBanksFollowTheRomSize) {
    using Bytes = std::vector<uint8_t>;
    {
        SCOPED_TRACE("512 KB ROM, 32 KB RAM, mode 1: four banks");
        Mbc1Cart cart(numbered_rom(32), 0x8000);
        EXPECT_EQ(ram_banks_seen(cart, 1), (Bytes{0xB0, 0xB1, 0xB2, 0xB3}));
        EXPECT_EQ(cart.persistent_memory()->size(), 0x8000u);
        EXPECT_EQ((*cart.persistent_memory())[3 * 0x2000 + 0x1FFF], 0xB3);
    }
    {
        SCOPED_TRACE("512 KB ROM, 32 KB RAM, mode 0: bank 0 only");
        Mbc1Cart cart(numbered_rom(32), 0x8000);
        EXPECT_EQ(ram_banks_seen(cart, 0), (Bytes{0xB3, 0xB3, 0xB3, 0xB3}));
    }
    {
        SCOPED_TRACE("1 MB ROM: at most 8 KB of RAM, BANK2 drives the ROM");
        Mbc1Cart cart(numbered_rom(64), 0x8000);
        EXPECT_EQ(ram_banks_seen(cart, 1), (Bytes{0xB3, 0xB3, 0xB3, 0xB3}));
        EXPECT_EQ(cart.persistent_memory()->size(), 0x2000u);
        EXPECT_EQ(bank_at(cart, 0x0000), 0x20u);  // BANK2 = 3 on a 1 MB ROM: A19 only
    }
    {
        SCOPED_TRACE("2 KB RAM mirrors through A000-BFFF");
        Mbc1Cart cart(numbered_rom(8), 0x800);
        write_regs(cart, {{0x0000, 0x0A}});
        write_ram(cart, 0xA7FF, 0x5A);
        EXPECT_EQ(read_ram(cart, 0xAFFF), 0x5A);
        EXPECT_EQ(read_ram(cart, 0xBFFF), 0x5A);
    }
}

TEST(Mbc1Cart, TakesWritesOnTheRisingEdgeOfWrThroughTheConnector) {
    Mbc1Cart cart(numbered_rom(8), 0);
    Connector connector;
    connector.insert(&cart);
    connector.drive({.address = 0x2000, .data = 0x03, .data_driven = true, .wr = true});
    EXPECT_EQ(bank_at(cart, 0x4000), 1u);  // /WR still low: nothing taken yet
    // Releasing /WR while the address already moves on: the write is the one that stood.
    connector.drive({.address = 0x4000, .rd = true});
    EXPECT_EQ(connector.sample_data(), 3);
    connector.drive({.address = 0x4000});
    EXPECT_EQ(connector.sample_data(), 0xFF);  // /RD high: nobody drives the bus
}

}  // namespace
}  // namespace vorpelt::sim
