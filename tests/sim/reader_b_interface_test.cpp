// SPDX-License-Identifier: MIT
// The second-wiring reader from its own side: no enable latch, found in the write state.
#include <gtest/gtest.h>

#include "sim/interfaces/reader_b.h"
#include "tests/sim/interface_test_cart.h"

namespace vorpelt::sim {
namespace {

using testing::CartAccess;
using testing::RecordingCart;

class ReaderBTest : public ::testing::Test {
  protected:
    ReaderBTest() { connector_.insert(&cart_); }
    void data(uint8_t v) { reader_.port_write(0x278, v); }
    void control(uint8_t v) { reader_.port_write(0x27A, v); }
    uint8_t status() { return reader_.port_read(0x279); }
    void load(uint8_t value, uint8_t function) {
        data(value);
        control(function);
        control(0);
    }

    RecordingCart cart_;
    Connector connector_;
    ReaderB reader_{0x278, connector_};
};

TEST_F(ReaderBTest, ComesUpInTheWriteStateWithNoStrobe) {
    EXPECT_EQ(reader_.port_read(0x278), 0x00);
    EXPECT_EQ(reader_.port_read(0x27A), 0x03);
    const CartLines& lines = connector_.lines();
    EXPECT_TRUE(lines.data_driven);
    EXPECT_FALSE(lines.rd || lines.wr || lines.vin || lines.cs);
    // Nothing enables the reader before it writes.
    control(0);
    load(0x21, 8);
    load(0x00, 9);
    load(0x07, 2);
    data(0);
    control(3);
    data(1);
    data(0);
    EXPECT_EQ(cart_.writes, (std::vector<CartAccess>{{0x2100, 0x07, Strobe::WR, false}}));
}

// Loading control function 1 with data 0 would disable the first wiring; this one has no
// latch there and goes on reading, here with the halves switched without idling between.
TEST_F(ReaderBTest, ReadsWithoutAnEnableLatch) {
    load(0, 1);
    load(0xA1, 8);
    load(0x5C, 9);  // the cartridge answers 0xFD at A15C
    control(0x0F);  // D0-D3 = 1101: pins 10, 12, 13 high, pin 11 low (BUSY reads 1)
    EXPECT_EQ(status(), 0x07 | 0x08 | 0x40 | 0x20 | 0x10 | 0x80);
    control(0x0E);  // D4-D7 = 1111: BUSY reads 0
    EXPECT_EQ(status(), 0x7F);
    control(0);
    ASSERT_FALSE(cart_.reads.empty());
    EXPECT_EQ(cart_.reads.back(), (CartAccess{0xA15C, 0, Strobe::WR, true}));
}

}  // namespace
}  // namespace vorpelt::sim
