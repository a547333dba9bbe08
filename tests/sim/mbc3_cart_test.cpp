// SPDX-License-Identifier: MIT
// MBC3 from the hardware's side: ROM and RAM banks, and the real-time clock counting on
// virtual time, latched by 00 then 01, with its halt bit and day carry.
#include "sim/carts/mbc3_cart.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "tests/sim/cart_fixtures.h"

namespace vorpelt::sim {
namespace {

using namespace fixtures;

constexpr uint64_t SECOND = 1'000'000'000;

TEST(Mbc3Cart, RomBankTakesSevenBitsWithZeroAsOne) {
    const std::vector<std::array<unsigned, 3>> cases = {
        // banks, value written to 2000-3FFF, bank seen at 4000
        {128, 0x00, 1}, {128, 0x01, 1},    {128, 0x7F, 0x7F}, {128, 0x80, 1},
        {128, 0x81, 1}, {128, 0x45, 0x45}, {64, 0x45, 0x05},  {8, 0x0A, 2},
    };
    for (const auto& [banks, value, bank] : cases) {
        SCOPED_TRACE(::testing::Message() << banks << " banks, " << value);
        const SimClock clock;
        Mbc3Cart cart(numbered_rom(banks), 0, true, Mbc3Clock(clock, {}, true));
        write_regs(cart, {{0x3FFF, static_cast<uint8_t>(value)}});
        EXPECT_EQ(bank_at(cart, 0x4000), bank);
        EXPECT_EQ(bank_at(cart, 0x0000), 0u);
    }
}

TEST(Mbc3Cart, RamBanksZeroToThreeBehindTheEnable) {
    SimClock clock;
    Mbc3Cart cart(numbered_rom(8), 0x8000, true, Mbc3Clock(clock, {}, true));
    write_ram(cart, 0xA000, 0x11);
    write_regs(cart, {{0x0000, 0x0A}});
    EXPECT_EQ(read_ram(cart, 0xA000), 0xFF);  // the write while disabled was lost
    for (uint8_t bank = 0; bank < 4; ++bank) {
        write_regs(cart, {{0x4000, bank}});
        write_ram(cart, 0xB000, static_cast<uint8_t>(0xC0 + bank));
    }
    for (uint8_t bank = 0; bank < 8; ++bank) {
        SCOPED_TRACE(int{bank});
        write_regs(cart, {{0x5FFF, bank}});
        EXPECT_EQ(read_ram(cart, 0xB000), 0xC0 + (bank & 3));  // two bank lines
    }
    EXPECT_EQ((*cart.persistent_memory())[2 * 0x2000 + 0x1000], 0xC2);
    write_regs(cart, {{0x1FFF, 0x00}});
    EXPECT_EQ(read_ram(cart, 0xB000), 0xFF);
    EXPECT_EQ(cart.read(0xB000, false), 0xFF);
}

// Drives an MBC3 with its clock the way software does.
class Mbc3ClockTest : public ::testing::Test {
  protected:
    void make(ClockTime start, bool crystal = true) {
        cart_ = std::make_unique<Mbc3Cart>(numbered_rom(8), 0x2000, true,
                                           Mbc3Clock(clock_, start, crystal));
        write_regs(*cart_, {{0x0000, 0x0A}});
    }
    void latch() { write_regs(*cart_, {{0x6000, 0x00}, {0x6000, 0x01}}); }
    uint8_t reg(uint8_t number, uint16_t address = 0xA000) {
        write_regs(*cart_, {{0x4000, number}});
        return read_ram(*cart_, address);
    }
    void set(uint8_t number, uint8_t value) {
        write_regs(*cart_, {{0x4000, number}});
        write_ram(*cart_, 0xA000, value);
    }
    // seconds, minutes, hours, day low, day high as latched.
    std::array<uint8_t, 5> regs() { return {reg(8), reg(9), reg(0x0A), reg(0x0B), reg(0x0C)}; }
    void pass(uint64_t ns) { clock_.now_ns += ns; }

    SimClock clock_;
    std::unique_ptr<Mbc3Cart> cart_;
};

using Regs = std::array<uint8_t, 5>;

TEST_F(Mbc3ClockTest, CountsVirtualTimeFromItsStartValue) {
    clock_.now_ns = 5 * SECOND;  // the clock starts when the cartridge does
    make({.hours = 1, .minutes = 2, .seconds = 3, .day = 4});
    EXPECT_EQ(regs(), (Regs{3, 2, 1, 4, 0}));
    pass(SECOND / 2);
    latch();
    EXPECT_EQ(regs(), (Regs{3, 2, 1, 4, 0}));
    pass(SECOND / 2);
    latch();
    EXPECT_EQ(regs(), (Regs{4, 2, 1, 4, 0}));
    pass((3 * 86400 + 3600 + 57) * SECOND);
    latch();
    EXPECT_EQ(regs(), (Regs{1, 3, 2, 7, 0}));
}

TEST_F(Mbc3ClockTest, RegistersChangeOnlyOnZeroThenOneAt6000) {
    make({});
    struct Step {
        uint8_t value;
        uint8_t seconds_after;  // the seconds register after one more second and this write
    };
    const std::vector<Step> steps = {
        {0x01, 0},                        // 01 without 00 before it
        {0x00, 0}, {0x01, 3},             // latch
        {0x01, 3},                        // 01 again
        {0x00, 3}, {0x02, 3}, {0x01, 3},  // the 01 follows 02
        {0x00, 3}, {0x00, 3}, {0x01, 10},
    };
    for (std::size_t i = 0; i < steps.size(); ++i) {
        SCOPED_TRACE(i);
        pass(SECOND);
        write_regs(*cart_, {{0x7FFF, steps[i].value}});
        EXPECT_EQ(reg(8), steps[i].seconds_after);
    }
}

TEST_F(Mbc3ClockTest, DayCarriesPast511AndTheFlagStays) {
    make({.hours = 23, .minutes = 59, .seconds = 59, .day = 255});
    pass(SECOND);
    latch();
    EXPECT_EQ(regs(), (Regs{0, 0, 0, 0x00, 0x01}));  // day 256: bit 8 in 0C
    set(0x0B, 0xFF);                                 // day 511, 23:59:59
    set(0x0A, 23);
    set(0x09, 59);
    set(0x08, 59);
    pass(SECOND);
    latch();
    EXPECT_EQ(regs(), (Regs{0, 0, 0, 0x00, 0x80}));
    pass(86400 * SECOND);
    latch();
    EXPECT_EQ(regs(), (Regs{0, 0, 0, 0x01, 0x80}));
    set(0x0C, 0x00);  // only software clears the carry
    EXPECT_EQ(reg(0x0C), 0x00);
    pass(1000 * 86400 * SECOND);  // 1000 days at once: past 511 again
    latch();
    EXPECT_EQ(regs(), (Regs{0, 0, 0, (1001 - 512) & 0xFF, 0x81}));
}

TEST_F(Mbc3ClockTest, HaltStopsTheCountersAndWritesSetThem) {
    make({.hours = 10, .minutes = 20, .seconds = 30});
    pass(SECOND);
    set(0x0C, 0x40);
    pass(100 * SECOND);
    latch();
    EXPECT_EQ(regs(), (Regs{31, 20, 10, 0, 0x40}));
    set(0x08, 50);  // reads back at once, without a latch
    EXPECT_EQ(reg(8), 50);
    set(0x0C, 0x00);
    pass(15 * SECOND);
    latch();
    EXPECT_EQ(regs(), (Regs{5, 21, 10, 0, 0}));
}

TEST_F(Mbc3ClockTest, AnOutOfRangeCounterWrapsAtItsBitWidthWithoutCarry) {
    make({});
    set(0x08, 0xFE);  // 6 bits: 62
    set(0x0A, 0x1F);  // 5 bits: 31
    pass(2 * SECOND);
    latch();
    EXPECT_EQ(regs(), (Regs{0, 0, 31, 0, 0}));
    pass(3600 * SECOND);
    latch();
    EXPECT_EQ(regs(), (Regs{0, 0, 0, 0, 0}));  // hour 31 wraps to 0, the day stays
}

TEST_F(Mbc3ClockTest, ClockRegistersFillTheWholeWindowAndNeedTheEnable) {
    make({.hours = 7, .minutes = 8, .seconds = 9, .day = 10});
    EXPECT_EQ(reg(0x0A, 0xBFFF), 7);
    EXPECT_EQ(reg(0x09, 0xB123), 8);
    EXPECT_EQ(reg(0x0D), 0xFF);
    write_ram(*cart_, 0xA000, 0x12);  // no such register: RAM stays as it was
    EXPECT_EQ(reg(0x00), 0xFF);
    EXPECT_EQ(cart_->read(0xA000, false), 0xFF);
    write_regs(*cart_, {{0x0000, 0x00}});
    EXPECT_EQ(reg(0x08), 0xFF);
}

TEST_F(Mbc3ClockTest, WithoutTheCrystalTheCountersHoldStill) {
    make({.hours = 1, .minutes = 2, .seconds = 3, .day = 4}, false);
    pass(3600 * SECOND);
    latch();
    EXPECT_EQ(regs(), (Regs{3, 2, 1, 4, 0}));
}

}  // namespace
}  // namespace vorpelt::sim
