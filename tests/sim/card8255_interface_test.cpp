// SPDX-License-Identifier: MIT
// The 8255 and the programming card built from two of them, from the hardware's side.
#include <gtest/gtest.h>

#include "sim/interfaces/io8255_card.h"
#include "sim/interfaces/ppi8255.h"
#include "tests/sim/interface_test_cart.h"

namespace vorpelt::sim {
namespace {

using testing::CartAccess;
using testing::RecordingCart;

struct ModeCase {
    uint8_t mode;
    uint8_t a, b, c;  // the bits each port drives
};

TEST(Ppi8255, ModeWordSetsEachPortsDirection) {
    const ModeCase cases[] = {
        {0x80, 0xFF, 0xFF, 0xFF}, {0x89, 0xFF, 0xFF, 0x00}, {0x92, 0x00, 0x00, 0xFF},
        {0x9B, 0x00, 0x00, 0x00}, {0x88, 0xFF, 0xFF, 0x0F}, {0x81, 0xFF, 0xFF, 0xF0},
    };
    for (const ModeCase& c : cases) {
        Ppi8255 ppi;
        ppi.write(3, c.mode);
        EXPECT_EQ(ppi.outputs(PpiPort::A), c.a) << std::hex << int{c.mode};
        EXPECT_EQ(ppi.outputs(PpiPort::B), c.b) << std::hex << int{c.mode};
        EXPECT_EQ(ppi.outputs(PpiPort::C), c.c) << std::hex << int{c.mode};
    }
    Ppi8255 fresh;  // reset: everything an input
    EXPECT_EQ(fresh.outputs(PpiPort::A) | fresh.outputs(PpiPort::B) | fresh.outputs(PpiPort::C), 0);
}

TEST(Ppi8255, EveryModeWordClearsTheOutputLatchesEvenWithTheSameValue) {
    Ppi8255 ppi;
    ppi.write(3, 0x80);
    ppi.write(0, 0x12);
    ppi.write(1, 0x34);
    ppi.write(2, 0x56);
    ppi.write(3, 0x80);
    for (uint8_t reg : {0, 1, 2})
        EXPECT_EQ(ppi.read(reg, 0xFF), 0x00) << int{reg};
}

TEST(Ppi8255, OutputsReadTheirLatchAndInputsThePins) {
    Ppi8255 ppi;
    ppi.write(3, 0x88);  // A, B and C lower out; C upper in
    ppi.write(0, 0x3C);
    ppi.write(2, 0x96);
    EXPECT_EQ(ppi.read(0, 0xA5), 0x3C);
    EXPECT_EQ(ppi.read(2, 0xA5), 0xA6);  // upper half from the pins, lower from the latch
    ppi.write(3, 0x9B);
    EXPECT_EQ(ppi.read(0, 0xA5), 0xA5);
}

TEST(Ppi8255, BitSetResetChangesOnePortCBit) {
    struct Case {
        uint8_t before, command, after;
    };
    const Case cases[] = {
        {0x00, 0x01, 0x01}, {0x00, 0x0F, 0x80}, {0xFF, 0x00, 0xFE}, {0xFF, 0x0E, 0x7F},
        {0xFF, 0x06, 0xF7}, {0xF7, 0x07, 0xFF}, {0x00, 0x75, 0x04},  // D6-D4 do not matter
    };
    for (const Case& c : cases) {
        Ppi8255 ppi;
        ppi.write(3, 0x92);
        ppi.write(2, c.before);
        ppi.write(3, c.command);
        EXPECT_EQ(ppi.latch(PpiPort::C), c.after) << std::hex << int{c.command};
        EXPECT_EQ(ppi.latch(PpiPort::A), 0);  // not a mode word: nothing else cleared
    }
}

class CardTest : public ::testing::Test {
  protected:
    CardTest() { connector_.insert(&cart_); }
    void out(unsigned offset, uint8_t v) {
        card_.port_write(static_cast<uint16_t>(0x300 + offset), v);
    }
    uint8_t in(unsigned offset) { return card_.port_read(static_cast<uint16_t>(0x300 + offset)); }
    // What the card's program does at opening, leaving every control line released.
    void open() {
        out(7, 0x92);
        out(3, 0x89);
        out(6, 0xFF);
        cart_.writes.clear();
    }
    const CartLines& lines() const { return connector_.lines(); }

    RecordingCart cart_;
    Connector connector_;
    Io8255Card card_{0x300, connector_};
};

TEST_F(CardTest, ComesUpDrivingNothing) {
    out(0, 0x12);  // latched, but port A is an input
    EXPECT_EQ(lines().address, 0xFFFF);
    EXPECT_FALSE(lines().data_driven || lines().rd || lines().wr || lines().cs || lines().vin);
    EXPECT_EQ(in(2), 0xFF);
    EXPECT_TRUE(cart_.reads.empty());
}

// The second 8255's mode word clears port C, and a cleared bit asserts its line.
TEST_F(CardTest, ControlModeWordAssertsEveryControlLine) {
    out(7, 0x92);
    EXPECT_TRUE(lines().wr && lines().rd && lines().cs && lines().vin);
    EXPECT_EQ(in(6), 0x00);
    out(6, 0xFF);
    EXPECT_FALSE(lines().wr || lines().rd || lines().cs || lines().vin);
    EXPECT_EQ(in(6), 0xFF);
    EXPECT_EQ(in(4), 0xFF);  // unused inputs
    EXPECT_EQ(in(5), 0xFF);
}

TEST_F(CardTest, WritesAreTakenWhenTheirStrobeIsReleased) {
    struct Case {
        uint8_t assert_cs;  // 0: no CS step
        uint8_t strobe_low, strobe_high;
        CartAccess expected;
    };
    const Case cases[] = {
        {0, 0, 1, {0x2100, 0x05, Strobe::WR, false}},
        {4, 0, 1, {0xA123, 0x5A, Strobe::WR, true}},
        {0, 6, 7, {0x4000, 0xA5, Strobe::VIN, false}},
    };
    for (const Case& c : cases) {
        open();
        out(3, 0x80);
        out(2, c.expected.data);
        out(0, static_cast<uint8_t>(c.expected.address));
        out(1, static_cast<uint8_t>(c.expected.address >> 8));
        if (c.assert_cs != 0) out(7, c.assert_cs);
        out(7, c.strobe_low);
        EXPECT_TRUE(cart_.writes.empty());
        out(7, c.strobe_high);
        if (c.assert_cs != 0) out(7, static_cast<uint8_t>(c.assert_cs + 1));
        out(3, 0x89);
        EXPECT_FALSE(lines().data_driven);
        EXPECT_EQ(cart_.writes, std::vector<CartAccess>{c.expected});
    }
}

TEST_F(CardTest, DataPortReadsTheCartridgeOnlyAsAnInputWithRdLow) {
    open();
    out(0, 0x50);
    out(1, 0xA0);
    EXPECT_EQ(in(2), 0xFF);  // RD released: nothing drives D0-D7
    out(7, 4);
    out(7, 2);
    EXPECT_EQ(in(2), RecordingCart::byte_at(0xA050));
    out(7, 3);
    out(7, 5);
    out(0, 0x50);
    out(1, 0x01);
    out(7, 2);
    EXPECT_EQ(in(2), RecordingCart::byte_at(0x0150));
    out(7, 3);
    EXPECT_EQ(cart_.reads, (std::vector<CartAccess>{{0xA050, 0, Strobe::WR, true},
                                                    {0x0150, 0, Strobe::WR, false}}));
    out(3, 0x80);  // as an output the data port reads back its own latch
    out(2, 0x3C);
    out(7, 2);
    EXPECT_EQ(in(2), 0x3C);
}

}  // namespace
}  // namespace vorpelt::sim
