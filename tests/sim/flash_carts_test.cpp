// SPDX-License-Identifier: MIT
// The own and the Nintendo flash cartridges: which chip offset each Game Boy address
// reaches, and which strobes reach the chip and the mapper.
#include <gtest/gtest.h>

#include <memory>
#include <utility>

#include "sim/carts/flash_nintendo_cart.h"
#include "sim/carts/flash_own_cart.h"
#include "sim/chips/intel_flash.h"
#include "sim/chips/jedec_flash.h"
#include "sim/chips/sharp_flash.h"
#include "tests/sim/flash_test_util.h"

namespace vorpelt::testing {
namespace {

using sim::Strobe;

std::unique_ptr<sim::OwnFlashCart> own_cart(sim::SimClock& clock, const char* chip,
                                            sim::FlashMapper mapper, Strobe write_enable) {
    auto cart = std::make_unique<sim::OwnFlashCart>(
        std::make_unique<sim::JedecFlash>(*sim::find_jedec_chip(chip), clock, sim::FlashFaults{}),
        mapper, write_enable);
    fill_pattern(cart->chip());
    return cart;
}

// The toggle bits move on the edge that starts a read cycle (/RD or /CS asserted), as
// on the chip; an interface that samples the data twice within one /RD low (two
// nibbles) sees one status, not two halves of different ones.
TEST(FlashCart, ToggleBitsMoveOnEachReadCycleNotOnEverySample) {
    sim::SimClock clock;
    sim::Connector connector;
    auto cart = own_cart(clock, "AM29F016B", sim::FlashMapper::MBC1, Strobe::WR);
    connector.insert(cart.get());
    sim::CartLines lines;
    const auto write = [&](uint16_t address, uint8_t data) {
        lines.address = address;
        lines.data = data;
        lines.data_driven = true;
        lines.wr = true;
        connector.drive(lines);
        lines.wr = false;
        connector.drive(lines);
        lines.data_driven = false;
    };
    for (const auto& [address, data] : {std::pair{0x555, 0xAA},
                                        {0x2AA, 0x55},
                                        {0x555, 0x80},
                                        {0x555, 0xAA},
                                        {0x2AA, 0x55},
                                        {0x555, 0x10}})
        write(uint16_t(address), uint8_t(data));
    lines.address = 0x0000;
    lines.rd = true;
    connector.drive(lines);
    const uint8_t first = connector.sample_data();
    EXPECT_EQ(connector.sample_data(), first);  // the same cycle
    lines.address = 0x0001;
    connector.drive(lines);
    EXPECT_EQ(connector.sample_data(), first);  // an address change is no new cycle
    lines.rd = false;
    connector.drive(lines);
    lines.rd = true;
    connector.drive(lines);
    EXPECT_EQ(connector.sample_data() ^ first, 0x44);  // DQ6 and DQ2 moved, once
}

struct OffsetCase {
    const char* what;
    const char* chip;
    std::initializer_list<CartCycle> registers;  // /WR writes
    uint16_t address;
    uint32_t offset;
};

const OffsetCase MBC1_CASES[] = {
    {"bank 0 window", "AM29F032B", {}, 0x0123, 0x0123},
    {"bank 1 at power-on", "AM29F032B", {}, 0x4123, 0x4123},
    {"bank through 2100", "AM29F032B", {{0x2100, 0x05}}, 0x7FFF, 5 * 0x4000 + 0x3FFF},
    {"bank 0 reads as 1", "AM29F032B", {{0x2100, 0x00}}, 0x4000, 0x4000},
    {"bank register is five bits", "AM29F032B", {{0x3FFF, 0x3F}}, 0x4000, 31 * 0x4000},
    {"block applies to 4000-7FFF in mode 0",
     "AM29F032B",
     {{0x4000, 0x02}, {0x2100, 0x03}},
     0x4010,
     2 * 0x80000 + 3 * 0x4000 + 0x10},
    {"mode 0: 0000-3FFF is chip offset 0", "AM29F032B", {{0x4000, 0x02}}, 0x0010, 0x10},
    {"mode 1: 0000-3FFF is the block's first bank",
     "AM29F032B",
     {{0x6000, 0x01}, {0x4000, 0x02}},
     0x0010,
     2 * 0x80000 + 0x10},
    {"mode back to 0", "AM29F032B", {{0x6000, 0x01}, {0x4000, 0x02}, {0x6000, 0x00}}, 0x0010, 0x10},
    {"4 MB: three block bits", "AM29F032B", {{0x4000, 0xFF}, {0x6000, 0x01}}, 0x0000, 7 * 0x80000},
    {"2 MB: two block bits", "AM29F016B", {{0x4000, 0x07}, {0x6000, 0x01}}, 0x0000, 3 * 0x80000},
    {"1 MB: one block bit", "AM29F080", {{0x4000, 0x03}, {0x6000, 0x01}}, 0x0000, 0x80000},
    {"512 KB: no block bits", "AM29F040", {{0x4000, 0x01}, {0x2100, 0x1F}}, 0x4000, 31 * 0x4000},
    {"128 KB: banks wrap", "AM29F010", {{0x2100, 0x09}}, 0x4001, 1 * 0x4000 + 1},
    {"RAM enable area is no register",
     "AM29F032B",
     {{0x0000, 0x0A}, {0x1FFF, 0x05}},
     0x4000,
     0x4000},
};

const OffsetCase MBC5_CASES[] = {
    {"0000-3FFF is bank 0", "AM29F032B", {{0x2100, 0x20}}, 0x0123, 0x0123},
    {"eight-bit bank", "AM29F032B", {{0x2100, 0xFF}}, 0x4123, 255 * 0x4000 + 0x123},
    {"bank 0 is bank 0", "AM29F032B", {{0x2000, 0x00}}, 0x4000, 0x0000},
    {"offset 80000 is bank 20", "AM29F032B", {{0x2100, 0x20}}, 0x4000, 0x80000},
    {"no outer block, no mode",
     "AM29F032B",
     {{0x4000, 0x01}, {0x6000, 0x01}, {0x2100, 0x02}},
     0x0010,
     0x10},
};

void check_offsets(const OffsetCase& c, sim::FlashMapper mapper) {
    SCOPED_TRACE(c.what);
    sim::SimClock clock;
    auto cart = own_cart(clock, c.chip, mapper, Strobe::VIN);
    write_cycles(*cart, Strobe::WR, c.registers);
    EXPECT_EQ(cart->read(c.address, false), pattern(c.offset));
}

TEST(OwnFlashCart, Mbc1StyleMapperReachesTheseOffsets) {
    for (const OffsetCase& c : MBC1_CASES)
        check_offsets(c, sim::FlashMapper::MBC1);
}

TEST(OwnFlashCart, Mbc5StyleMapperReachesTheseOffsets) {
    for (const OffsetCase& c : MBC5_CASES)
        check_offsets(c, sim::FlashMapper::MBC5);
}

// Unlock and autoselect, as each command set sends them; offset 0 then reads 01h.
void autoselect_vin(sim::Cartridge& cart) {
    write_cycles(cart, Strobe::WR, {{0x2100, 0x01}});
    write_cycles(cart, Strobe::VIN, {{0x5555, 0xAA}, {0x2AAA, 0x55}, {0x5555, 0x90}});
}

void autoselect_wr(sim::Cartridge& cart) {
    write_cycles(cart, Strobe::WR, {{0x0555, 0xAA}, {0x02AA, 0x55}, {0x0555, 0x90}});
}

TEST(OwnFlashCart, OnlyTheWriteEnableStrobeReachesTheChip) {
    sim::SimClock clock;
    {
        SCOPED_TRACE("audio-in cartridge");
        auto cart = own_cart(clock, "AM29F040", sim::FlashMapper::MBC1, Strobe::VIN);
        autoselect_wr(*cart);
        EXPECT_EQ(cart->read(0, false), pattern(0));
        autoselect_vin(*cart);
        EXPECT_EQ(cart->read(0, false), 0x01);
        EXPECT_EQ(cart->read(1, false), 0xA4);
        // Mapper writes do not reach the chip: it stays in autoselect.
        write_cycles(*cart, Strobe::WR, {{0x2100, 0x00}, {0x6000, 0x01}});
        EXPECT_EQ(cart->read(0, false), 0x01);
        // VIN writes do not reach the mapper.
        write_cycles(*cart, Strobe::VIN, {{0x0000, 0xF0}, {0x2100, 0x05}});
        EXPECT_EQ(cart->read(0x4000, false), pattern(0x4000));
    }
    {
        SCOPED_TRACE("WR cartridge");
        auto cart = own_cart(clock, "AM29F040", sim::FlashMapper::MBC1, Strobe::WR);
        autoselect_vin(*cart);
        EXPECT_EQ(cart->read(0, false), pattern(0));
        autoselect_wr(*cart);
        EXPECT_EQ(cart->read(0, false), 0x01);
        // A bank write is a write cycle for the chip too, but not a reset: the chip stays
        // in autoselect while the mapper takes it. The reset then shows the bank.
        write_cycles(*cart, Strobe::WR, {{0x2100, 0x05}});
        EXPECT_EQ(cart->read(0, false), 0x01);
        write_cycles(*cart, Strobe::WR, {{0x0000, 0xF0}});
        EXPECT_EQ(cart->read(0, false), pattern(0));
        EXPECT_EQ(cart->read(0x4000, false), pattern(5 * 0x4000));
    }
}

TEST(OwnFlashCart, ChipSeesTheOffsetOfTheRegistersAsTheyStoodAtTheWrite) {
    sim::SimClock clock;
    auto cart = own_cart(clock, "AM29F032B", sim::FlashMapper::MBC1, Strobe::WR);
    std::fill(cart->chip().array().begin(), cart->chip().array().end(), 0xFF);
    // Bank 2 selected; programming through the window lands at bank 2's offset.
    write_cycles(*cart, Strobe::WR,
                 {{0x2100, 0x02}, {0x0555, 0xAA}, {0x02AA, 0x55}, {0x0555, 0xA0}, {0x4321, 0x12}});
    clock.now_ns += 9000;
    // The data write hit the block register as well (4000-5FFF): block 0x12 & 7.
    EXPECT_EQ(cart->read(0x4321, false), 0xFF);
    cart->chip().array()[2 * 0x80000 + 2 * 0x4000 + 0x321] = 0x99;
    EXPECT_EQ(cart->read(0x4321, false), 0x99);
    write_cycles(*cart, Strobe::WR, {{0x4000, 0x00}});
    EXPECT_EQ(cart->read(0x4321, false), 0x12);
    EXPECT_EQ(cart->chip().array()[2 * 0x4000 + 0x321], 0x12);
    // In mode 1 with block 3 the WR command addresses still match (A0-A10).
    write_cycles(*cart, Strobe::WR,
                 {{0x6000, 0x01},
                  {0x4000, 0x03},
                  {0x0555, 0xAA},
                  {0x02AA, 0x55},
                  {0x0555, 0xA0},
                  {0x0007, 0x34}});
    clock.now_ns += 9000;
    EXPECT_EQ(cart->read(0x0007, false), 0x34);
    EXPECT_EQ(cart->chip().array()[3 * 0x80000 + 7], 0x34);
}

TEST(OwnFlashCart, RamAreaIsOpenBusAndMemoryIsTheChip) {
    sim::SimClock clock;
    auto cart = own_cart(clock, "AM29F016B", sim::FlashMapper::MBC1, Strobe::WR);
    EXPECT_EQ(cart->read(0xA000, true), 0xFF);
    cart->write(0xA000, 0x00, Strobe::WR, true);
    ASSERT_NE(cart->persistent_memory(), nullptr);
    EXPECT_EQ(cart->persistent_memory(), &cart->chip().array());
    EXPECT_EQ(cart->persistent_memory()->size(), 0x200000u);
}

TEST(NintendoFlashCart, BankRegisterAndChipOffsets) {
    sim::SimClock clock;
    sim::NintendoFlashCart cart(std::make_unique<sim::IntelJ5Flash>(clock, sim::FlashFaults{}));
    fill_pattern(cart.chip());
    const struct {
        const char* what;
        std::initializer_list<CartCycle> registers;
        uint16_t address;
        uint32_t offset;
    } cases[] = {
        {"power-on bank 1", {}, 0x4000, 0x4000},
        {"0000-3FFF is bank 0", {{0x2000, 0x09}}, 0x3FFF, 0x3FFF},
        {"bank bits 0-7 at 2000-2FFF", {{0x2FFF, 0xFF}}, 0x7FFF, 255 * 0x4000 + 0x3FFF},
        {"bank 0 is bank 0", {{0x2000, 0x00}}, 0x4002, 0x0002},
        {"bank bit 8 wraps past 4 MB", {{0x2000, 0x05}, {0x3000, 0x01}}, 0x4010, 5 * 0x4000 + 0x10},
        {"2100 is the bank register too", {{0x2100, 0x20}}, 0x4000, 0x80000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        write_cycles(cart, Strobe::WR, {{0x3000, 0x00}, {0x2000, 0x01}});
        write_cycles(cart, Strobe::WR, c.registers);
        EXPECT_EQ(cart.read(c.address, false), pattern(c.offset));
    }
}

TEST(NintendoFlashCart, ChipTakesOnlyWrWritesTo4000To7FFF) {
    sim::SimClock clock;
    sim::NintendoFlashCart cart(std::make_unique<sim::SharpSuFlash>(clock, sim::FlashFaults{}));
    fill_pattern(cart.chip());
    write_cycles(cart, Strobe::VIN, {{0x4000, 0x90}});
    write_cycles(cart, Strobe::WR, {{0x0000, 0x90}, {0x1000, 0x90}});
    EXPECT_EQ(cart.read(0, false), pattern(0));
    write_cycles(cart, Strobe::WR, {{0x2000, 0x07}, {0x6ABC, 0x90}});
    EXPECT_EQ(cart.read(0, false), 0xB0);
    EXPECT_EQ(cart.read(1, false), 0x88);
    // Erasing through the window reaches the block of bank 7's offset.
    write_cycles(cart, Strobe::WR, {{0x4000, 0xFF}, {0x7000, 0x20}, {0x7000, 0xD0}});
    clock.now_ns += sim::SharpSuFlash::ERASE_NS;
    write_cycles(cart, Strobe::WR, {{0x4000, 0xFF}});
    EXPECT_EQ(cart.read(0x4000, false), 0xFF);  // block 1 holds bank 7
    write_cycles(cart, Strobe::WR, {{0x2000, 0x08}});
    EXPECT_EQ(cart.read(0x4000, false), pattern(0x20000));  // block 2 untouched
    EXPECT_EQ(cart.read(0x3FFF, false), pattern(0x3FFF));
    EXPECT_EQ(cart.persistent_memory()->size(), 0x400000u);
}

}  // namespace
}  // namespace vorpelt::testing
