// SPDX-License-Identifier: MIT
// The parallel-port registers a backend reaches, turned into the kernel driver's calls:
// checked against a fake of the driver, since no real device is attached here.
#include "platform/native/ppdev_port.h"

#include <gtest/gtest.h>
#include <linux/parport.h>

#include <deque>
#include <memory>
#include <string>
#include <vector>

namespace vorpelt::testing {
namespace {

using Calls = std::vector<std::string>;

std::string hex(uint8_t value) {
    char text[3];
    std::snprintf(text, sizeof text, "%02X", value);
    return text;
}

// Records each call; reads answer from a script (0xFF once it runs out), and an EPP
// read can be told to time out.
class FakePpdev : public PpdevIo {
  public:
    explicit FakePpdev(Calls& calls) : calls_(calls) {}
    std::deque<uint8_t> answers;
    bool cycles_time_out = false;

    void write_data(uint8_t value) override { calls_.push_back("PPWDATA " + hex(value)); }
    uint8_t read_data() override { return answer("PPRDATA"); }
    void write_control(uint8_t value) override { calls_.push_back("PPWCONTROL " + hex(value)); }
    uint8_t read_control() override { return answer("PPRCONTROL"); }
    uint8_t read_status() override { return answer("PPRSTATUS"); }
    void set_mode(int mode) override {
        if (mode == (IEEE1284_MODE_EPP | IEEE1284_ADDR)) {
            calls_.emplace_back("PPSETMODE EPP address");
        } else if (mode == IEEE1284_MODE_EPP) {
            calls_.emplace_back("PPSETMODE EPP data");
        } else {
            calls_.emplace_back("PPSETMODE other");
        }
    }
    bool write_cycle(uint8_t value) override {
        calls_.push_back("write " + hex(value));
        return !cycles_time_out;
    }
    bool read_cycle(uint8_t& value) override {
        value = answer("read");
        return !cycles_time_out;
    }

  private:
    uint8_t answer(const char* call) {
        calls_.emplace_back(call);
        if (answers.empty()) return 0xFF;
        const uint8_t value = answers.front();
        answers.pop_front();
        return value;
    }
    Calls& calls_;
};

// A port at 0x278 over a fresh fake.
struct Wired {
    explicit Wired(bool has_epp = true) {
        auto io = std::make_unique<FakePpdev>(calls);
        fake = io.get();
        port = std::make_unique<PpdevPort>(0x278, std::move(io), has_epp);
    }
    Calls calls;
    FakePpdev* fake = nullptr;
    std::unique_ptr<PpdevPort> port;
};

TEST(PpdevPort, CoversBaseToBasePlusFour) {
    Wired w;
    EXPECT_FALSE(w.port->covers(0x277));
    for (uint16_t port = 0x278; port <= 0x27C; ++port)
        EXPECT_TRUE(w.port->covers(port)) << port;
    EXPECT_FALSE(w.port->covers(0x27D));
    EXPECT_FALSE(w.port->covers(0x378));
}

TEST(PpdevPort, EachRegisterWriteBecomesItsCall) {
    struct Case {
        uint16_t port;
        uint8_t value;
        Calls calls;
    };
    const Case cases[] = {
        {0x278, 0x5A, {"PPWDATA 5A"}},
        {0x27A, 0x0B, {"PPWCONTROL 0B"}},
        // Not writable through the driver; the kernel's EPP cycles clear the time-out
        // flag that this write clears on a direct port.
        {0x279, 0x01, {}},
        {0x27B, 0x03, {"PPSETMODE EPP address", "write 03"}},
        {0x27C, 0x80, {"PPSETMODE EPP data", "write 80"}},
    };
    for (const Case& c : cases) {
        Wired fresh;
        fresh.port->out(c.port, c.value);
        EXPECT_EQ(fresh.calls, c.calls) << std::hex << c.port;
    }
}

TEST(PpdevPort, EachRegisterReadBecomesItsCall) {
    struct Case {
        uint16_t port;
        Calls calls;
    };
    const Case cases[] = {
        {0x278, {"PPRDATA"}},
        {0x279, {"PPRSTATUS"}},
        {0x27A, {"PPRCONTROL"}},
        {0x27B, {"PPSETMODE EPP address", "read"}},
        {0x27C, {"PPSETMODE EPP data", "read"}},
    };
    for (const Case& c : cases) {
        Wired fresh;
        fresh.fake->answers = {0x6C};
        EXPECT_EQ(fresh.port->in(c.port), 0x6C) << std::hex << c.port;
        EXPECT_EQ(fresh.calls, c.calls) << std::hex << c.port;
    }
}

// A GB-Xchanger register write and read as its backend makes them: control, then an
// EPP address cycle with the register number, then a data cycle. The mode changes only
// where the kind of cycle changes.
TEST(PpdevPort, RegisterAccessesSwitchModeOnlyBetweenAddressAndData) {
    Wired w;
    w.fake->answers = {0x42};
    w.port->out(0x27A, 0x01);
    w.port->out(0x27B, 0x02);
    w.port->out(0x27A, 0x01);
    w.port->out(0x27C, 0x80);
    w.port->out(0x27C, 0x81);
    w.port->out(0x27A, 0x01);
    w.port->out(0x27B, 0x03);
    w.port->out(0x27A, 0x00);
    EXPECT_EQ(w.port->in(0x27C), 0x42);
    const Calls expected = {
        "PPWCONTROL 01", "PPSETMODE EPP address", "write 02",
        "PPWCONTROL 01", "PPSETMODE EPP data",    "write 80",
        "write 81",      "PPWCONTROL 01",         "PPSETMODE EPP address",
        "write 03",      "PPWCONTROL 00",         "PPSETMODE EPP data",
        "read",
    };
    EXPECT_EQ(w.calls, expected);
}

// No device on the port: the EPP cycle times out and reads as an undriven bus, which
// is what the GB-Xchanger's probe needs to see to report a missing device.
TEST(PpdevPort, TimedOutEppReadGivesFF) {
    Wired w;
    w.fake->cycles_time_out = true;
    w.fake->answers = {0x12, 0x34};
    EXPECT_EQ(w.port->in(0x27C), 0xFF);
    EXPECT_EQ(w.port->in(0x27B), 0xFF);
}

// A port whose driver lists no EPP mode: the kernel would imitate the cycles with a
// handshake of its own, so the EPP addresses are left alone as on a standard port, and
// the GB-Xchanger's EPP probe finds nothing there (it falls back to its SPP handshake).
TEST(PpdevPort, WithoutEppTheEppAddressesAreUndecoded) {
    Wired w(false);
    w.fake->answers = {0x12, 0x34};
    w.port->out(0x27B, 0x02);
    w.port->out(0x27C, 0x80);
    EXPECT_EQ(w.port->in(0x27B), 0xFF);
    EXPECT_EQ(w.port->in(0x27C), 0xFF);
    EXPECT_EQ(w.calls, Calls{});
    // The standard registers still work.
    w.port->out(0x27A, 0x04);
    EXPECT_EQ(w.port->in(0x279), 0x12);
    EXPECT_EQ(w.calls, (Calls{"PPWCONTROL 04", "PPRSTATUS"}));
}

}  // namespace
}  // namespace vorpelt::testing
