// SPDX-License-Identifier: MIT
// The GB-Xchanger from the hardware's side, reached the three ways a PC can: EPP cycles,
// and the hand-made handshake on an EPP port and on an SPP-only port. EPP cycles go
// twice: unrecorded, the device takes each whole, and with a waveform, which takes
// each phase; both must leave the device and the cartridge alike.
#include <gtest/gtest.h>

#include <cstdio>
#include <optional>
#include <ostream>
#include <string>

#include "sim/interfaces/gb_xchanger.h"
#include "sim/interfaces/parallel_port.h"
#include "tests/sim/interface_test_cart.h"

namespace vorpelt::sim {
namespace {

using testing::CartAccess;
using testing::RecordingCart;

enum class Access { EPP_CYCLES, EPP_CYCLES_RECORDED, HANDSHAKE_ON_EPP, HANDSHAKE_ON_SPP };

class XchangerTest : public ::testing::TestWithParam<Access> {
  protected:
    XchangerTest() {
        connector_.insert(&cart_);
        port_.plug(std::make_unique<GbXchanger>(connector_));
        if (GetParam() == Access::EPP_CYCLES_RECORDED) {
            port_.attach_waveform(wave_);
            wave_.start();
        }
    }
    ~XchangerTest() override { std::fclose(dump_); }
    static bool epp() {
        return GetParam() == Access::EPP_CYCLES || GetParam() == Access::EPP_CYCLES_RECORDED;
    }
    void out(unsigned offset, uint8_t v) {
        port_.port_write(static_cast<uint16_t>(0x378 + offset), v);
    }
    uint8_t in(unsigned offset) { return port_.port_read(static_cast<uint16_t>(0x378 + offset)); }

    void select(uint8_t reg) {
        out(2, 1);
        if (epp()) {
            out(3, reg);
            return;
        }
        out(0, reg);
        out(2, 9);
        out(2, 1);
    }
    void write_selected(uint8_t value) {
        if (epp()) {
            out(2, 1);
            out(4, value);
            return;
        }
        out(0, value);
        out(2, 3);
        out(2, 1);
    }
    void write_reg(uint8_t reg, uint8_t value) {
        select(reg);
        write_selected(value);
    }
    uint8_t read_reg(uint8_t reg) {
        select(reg);
        out(2, 0);
        if (epp()) return in(4);
        out(2, 0);
        out(2, 2);
        const uint8_t first = in(1);
        out(2, 6);
        const uint8_t second = in(1);
        out(2, 0);
        return static_cast<uint8_t>((first >> 3 & 0x0F) | (second >> 3 & 0x0F) << 4);
    }
    void set_address(uint16_t address) {
        write_reg(0, static_cast<uint8_t>(address));
        write_reg(1, static_cast<uint8_t>(address >> 8));
    }

    RecordingCart cart_;
    Connector connector_;
    SimClock clock_;
    std::FILE* dump_ = std::tmpfile();
    Waveform wave_{dump_, clock_, {}, 1000};
    ParallelPort port_{0x378,
                       GetParam() == Access::HANDSHAKE_ON_SPP ? PortMode::SPP : PortMode::EPP};
};

const char* access_word(Access access) {
    const char* const names[] = {"EppCycles", "EppCyclesRecorded", "HandshakeOnEpp",
                                 "HandshakeOnSpp"};
    return names[static_cast<int>(access)];
}

void PrintTo(Access access, std::ostream* os) {
    *os << access_word(access);
}

std::string access_name(const ::testing::TestParamInfo<Access>& param) {
    return access_word(param.param);
}

INSTANTIATE_TEST_SUITE_P(Ports, XchangerTest,
                         ::testing::Values(Access::EPP_CYCLES, Access::EPP_CYCLES_RECORDED,
                                           Access::HANDSHAKE_ON_EPP, Access::HANDSHAKE_ON_SPP),
                         access_name);

TEST_P(XchangerTest, AddressRegistersReadBackWithoutTouchingTheCartridge) {
    write_reg(1, 0xC3);
    write_reg(0, 0x5A);
    EXPECT_EQ(read_reg(1), 0xC3);
    EXPECT_EQ(read_reg(0), 0x5A);
    EXPECT_EQ(read_reg(2), 0xFF);  // not readable: the data lines float
    EXPECT_TRUE(cart_.reads.empty());
    EXPECT_TRUE(cart_.writes.empty());
}

TEST_P(XchangerTest, DataWritesStrobeTheLineRegisterTwoChooses) {
    struct Case {
        uint8_t mode;
        uint16_t address;
        std::optional<CartAccess> expected;
    };
    const Case cases[] = {
        {0x80, 0x2100, CartAccess{0x2100, 0x11, Strobe::WR, false}},
        {0x80, 0xA000, CartAccess{0xA000, 0x11, Strobe::WR, true}},
        {0x80, 0xC000, CartAccess{0xC000, 0x11, Strobe::WR, false}},
        {0x82, 0x5555, CartAccess{0x5555, 0x11, Strobe::VIN, false}},
        {0x82, 0xBFFF, CartAccess{0xBFFF, 0x11, Strobe::VIN, true}},
        {0x00, 0x2100, std::nullopt},
    };
    for (const Case& c : cases) {
        cart_.writes.clear();
        write_reg(2, c.mode);
        set_address(c.address);
        write_reg(3, 0x11);
        std::vector<CartAccess> expected;
        if (c.expected) expected.push_back(*c.expected);
        EXPECT_EQ(cart_.writes, expected) << std::hex << int{c.mode} << " " << c.address;
        const CartLines& lines = connector_.lines();
        EXPECT_FALSE(lines.wr || lines.vin || lines.cs || lines.rd || lines.data_driven);
        EXPECT_EQ(lines.address, c.mode != 0 ? c.address : 0);  // off: drives nothing
    }
}

TEST_P(XchangerTest, EachDataReadIsOneCartridgeReadCycle) {
    write_reg(2, 0x80);
    for (uint16_t address : {0x0150, 0x9FFF, 0xA000, 0xBFFF, 0xC000}) {
        cart_.reads.clear();
        set_address(address);
        EXPECT_EQ(read_reg(3), RecordingCart::byte_at(address)) << std::hex << address;
        const bool cs = address >= 0xA000 && address <= 0xBFFF;
        EXPECT_EQ(cart_.reads, (std::vector<CartAccess>{{address, 0, Strobe::WR, cs}}));
        EXPECT_FALSE(connector_.lines().rd || connector_.lines().cs);
    }
    write_reg(2, 0);
    cart_.reads.clear();
    EXPECT_EQ(read_reg(3), 0xFF);
    EXPECT_TRUE(cart_.reads.empty());
}

// The nibble lines exactly: status bit 3 = D0/D4 up to bit 6 = D3/D7, none inverted.
TEST(XchangerHandshake, ReadShowsEachNibbleWhileItsControlValueStands) {
    RecordingCart cart;
    Connector connector;
    connector.insert(&cart);
    ParallelPort port(0x278, PortMode::SPP);
    port.plug(std::make_unique<GbXchanger>(connector));
    auto control = [&](uint8_t v) { port.port_write(0x27A, v); };
    control(1);
    port.port_write(0x278, 0);  // select register 0
    control(9);
    control(1);
    port.port_write(0x278, 0xA5);
    control(3);
    control(1);
    control(0);
    EXPECT_EQ(port.port_read(0x279) & 0x78, 0x78);  // no read: the lines float
    control(2);
    EXPECT_EQ(port.port_read(0x279) & 0x78, 0x28);  // 0101
    control(6);
    EXPECT_EQ(port.port_read(0x279) & 0x78, 0x50);  // 1010
    control(0);
    EXPECT_EQ(port.port_read(0x279) & 0x78, 0x78);
}

// An EPP cycle nothing answers ends in the port's time-out flag, cleared by writing it.
TEST(XchangerEppPort, CyclesWithoutADeviceTimeOut) {
    SimClock clock;
    ParallelPort port(0x378, PortMode::EPP, &clock);
    EXPECT_EQ(port.port_read(0x379), 0x7E);  // pins float high, BUSY reads 0, no time-out
    port.port_write(0x37B, 1);
    EXPECT_EQ(port.port_read(0x37C), 0xFF);
    EXPECT_EQ(port.port_read(0x379), 0x7F);
    EXPECT_GE(clock.now_ns, 2 * 10000u);
    port.port_write(0x379, 1);
    EXPECT_EQ(port.port_read(0x379), 0x7E);

    Connector connector;
    port.plug(std::make_unique<GbXchanger>(connector));
    port.port_write(0x37B, 1);
    port.port_write(0x37C, 0x42);
    EXPECT_EQ(port.port_read(0x379) & 1, 0);
    // The port's own registers read back as written; an EPP write leaves its byte on the
    // data lines.
    port.port_write(0x37A, 0x04);
    EXPECT_EQ(port.port_read(0x37A), 0x04);
    EXPECT_EQ(port.port_read(0x378), 0x42);
}

TEST(XchangerSppPort, IgnoresTheEppRegisters) {
    Connector connector;
    ParallelPort port(0x378, PortMode::SPP);
    port.plug(std::make_unique<GbXchanger>(connector));
    EXPECT_EQ(port.last_port(), 0x37A);
    port.port_write(0x37A, 1);
    port.port_write(0x37B, 0);  // would select register 0 on an EPP port
    port.port_write(0x37C, 0x99);
    EXPECT_EQ(port.port_read(0x37C), 0xFF);
    EXPECT_EQ(port.port_read(0x378), 0x00);
}

}  // namespace
}  // namespace vorpelt::sim
