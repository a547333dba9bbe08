// SPDX-License-Identifier: MIT
// The first-wiring reader from its own side: what its latches and control functions put
// on the cartridge connector, and what its status lines show.
#include "sim/interfaces/lpt_reader.h"

#include <gtest/gtest.h>

#include <vector>

#include "sim/carts/mbc1_cart.h"
#include "sim/carts/rom_image.h"
#include "sim/connector.h"

namespace vorpelt::sim {
namespace {

struct Access {
    uint16_t address;
    uint8_t data;
    Strobe strobe;
    bool cs;
    bool operator==(const Access&) const = default;
};

// A cartridge that answers every read with the low address byte and keeps its writes.
class ProbeCart : public Cartridge {
  public:
    uint8_t read(uint16_t address, bool cs) override {
        reads.push_back({address, 0, Strobe::WR, cs});
        return static_cast<uint8_t>(address & 0xFF);
    }
    void write(uint16_t address, uint8_t data, Strobe strobe, bool cs) override {
        writes.push_back({address, data, strobe, cs});
    }
    std::vector<Access> reads;
    std::vector<Access> writes;
};

class LptReaderTest : public ::testing::Test {
  protected:
    LptReaderTest() { connector_.insert(&cart_); }
    void data(uint8_t v) { reader_.port_write(0x378, v); }
    void control(uint8_t v) { reader_.port_write(0x37A, v); }
    uint8_t status() { return reader_.port_read(0x379); }
    void load(uint8_t value, uint8_t function) {
        data(value);
        control(function);
        control(0);
    }
    void enable() { load(1, 1); }

    ProbeCart cart_;
    Connector connector_;
    LptReader reader_{0x378, connector_};
};

TEST_F(LptReaderTest, DisabledReaderDrivesNothingAndFloatsHigh) {
    load(0x12, 8);
    load(0x34, 9);
    control(0x0B);
    // Pins all high: BUSY reads 0, everything else 1.
    EXPECT_EQ(status(), 0x7F);
    const CartLines& lines = connector_.lines();
    EXPECT_FALSE(lines.rd || lines.wr || lines.cs || lines.vin || lines.data_driven);
    control(3);
    data(1);
    data(0);
    EXPECT_TRUE(cart_.writes.empty());
}

TEST_F(LptReaderTest, AddressLatchesAreTransparentWhileTheirFunctionStands) {
    enable();
    data(0x11);
    control(8);
    data(0x12);  // still loading A8-A15
    control(0);
    data(0x99);  // no longer
    load(0x34, 9);
    EXPECT_EQ(connector_.lines().address, 0x1234);
    EXPECT_TRUE(connector_.lines().rd);
}

TEST_F(LptReaderTest, StatusCarriesTheSelectedNibbleWithBusyInverted) {
    enable();
    load(0xA0, 8);
    load(0x5C, 9);  // the probe cartridge answers 0x5C here
    control(0x0B);  // D0-D3 = 1100: pins 10, 11 low, 12, 13 high
    EXPECT_EQ(status(), 0x0F | 0x10 | 0x20 | 0x80);
    control(0x0E);  // D4-D7 = 0101 with CS: pins 10, 12 high
    EXPECT_EQ(status(), 0x0F | 0x40 | 0x20 | 0x80);
    ASSERT_FALSE(cart_.reads.empty());
    EXPECT_TRUE(cart_.reads.back().cs);
    EXPECT_EQ(cart_.reads.back().address, 0xA05C);
}

// The idle state and the two nibble reads move no cartridge line, yet each picks its
// nibble at once, whichever came before it.
TEST_F(LptReaderTest, EveryPassiveStateShowsItsOwnNibble) {
    enable();
    load(0xA0, 8);
    load(0x5C, 9);
    constexpr uint8_t LOW = 0x0F | 0x10 | 0x20 | 0x80;   // D0-D3 = 1100
    constexpr uint8_t HIGH = 0x0F | 0x40 | 0x20 | 0x80;  // D4-D7 = 0101
    const struct {
        uint8_t control;
        uint8_t status;
    } steps[] = {{0x0B, LOW},  {0x0A, HIGH}, {0x0B, LOW}, {0x00, HIGH},
                 {0x0A, HIGH}, {0x00, HIGH}, {0x0B, LOW}, {0x00, HIGH}};
    for (const auto& step : steps) {
        control(step.control);
        EXPECT_EQ(status(), step.status) << "control " << int{step.control};
        EXPECT_EQ(connector_.lines().address, 0xA05C);
        EXPECT_TRUE(connector_.lines().rd);
    }
    data(0x77);  // a data byte under a passive state loads nothing
    control(0x0B);
    EXPECT_EQ(status(), LOW);
    EXPECT_TRUE(cart_.writes.empty());
}

TEST_F(LptReaderTest, WriteStateStrobesWrOrVinFromTheDataBits) {
    enable();
    load(0x21, 8);
    load(0x00, 9);
    load(0x5A, 2);  // data latch
    data(0);
    control(3);
    EXPECT_FALSE(connector_.lines().rd);
    EXPECT_EQ(connector_.sample_data(), 0x5A);
    data(1);
    EXPECT_TRUE(cart_.writes.empty());  // the write is taken when WR is released
    data(0);
    data(2);
    data(0);
    control(7);
    data(1);
    data(0);
    control(0);
    EXPECT_EQ(cart_.writes, (std::vector<Access>{{0x2100, 0x5A, Strobe::WR, false},
                                                 {0x2100, 0x5A, Strobe::VIN, false},
                                                 {0x2100, 0x5A, Strobe::WR, true}}));
}

TEST(LptReaderWithMbc1, BankSwitchedThroughThePortsShowsInTheUpperWindow) {
    Mbc1Cart cart(make_rom({.title = "BANKS", .cart_type = 0x01, .rom_code = 2}), 0);
    Connector connector;
    connector.insert(&cart);
    LptReader reader(0x378, connector);
    auto data = [&](uint8_t v) { reader.port_write(0x378, v); };
    auto control = [&](uint8_t v) { reader.port_write(0x37A, v); };
    auto load = [&](uint8_t v, uint8_t f) {
        data(v);
        control(f);
        control(0);
    };
    auto read = [&](uint16_t address) {
        load(static_cast<uint8_t>(address >> 8), 8);
        load(static_cast<uint8_t>(address), 9);
        control(0x0B);
        const uint8_t first = reader.port_read(0x379);
        control(0x0A);
        const uint8_t second = reader.port_read(0x379);
        control(0);
        auto nibble = [](uint8_t s) {
            return ((s >> 6) & 1) | ((~s >> 6) & 2) | ((s >> 3) & 4) | ((s >> 1) & 8);
        };
        return static_cast<uint8_t>(nibble(first) | nibble(second) << 4);
    };
    load(1, 1);
    for (uint8_t bank : {1, 3, 7, 2}) {
        load(bank, 2);
        load(0x21, 8);
        load(0x00, 9);
        data(0);
        control(3);
        data(1);
        data(0);
        control(0);
        EXPECT_EQ(read(0x4000), bank);  // every bank starts with its own number
    }
}

}  // namespace
}  // namespace vorpelt::sim
