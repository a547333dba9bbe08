// SPDX-License-Identifier: MIT
// A paced write (the one call a backend makes for a port write and its wait) must leave the
// simulated PC exactly as the write followed by the delay does: the device sees the same
// write, the trace has the same line, the clock stands at the same time and the access is
// counted once.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "sim/pc/sim_pc.h"

namespace vorpelt::testing {
namespace {

class WriteLog : public sim::PortDevice {
  public:
    uint8_t port_read(uint16_t /*port*/) override { return 0x5A; }
    void port_write(uint16_t port, uint8_t value) override { writes.push_back(port * 256 + value); }
    std::vector<int> writes;
};

struct Machine {
    Machine() : pc(sim::SimTiming{.io_cycle_ns = 1000, .delay_pass_ns = 3, .clock_read_ns = 7}) {
        pc.claim(0x378, 0x37A, device);
        trace = open_memstream(&text, &size);
        pc.set_trace(trace);
    }
    ~Machine() {
        if (trace != nullptr) std::fclose(trace);
        std::free(text);
    }
    Machine(const Machine&) = delete;
    Machine& operator=(const Machine&) = delete;
    std::string traced() const {
        std::fflush(trace);
        return std::string(text, size);
    }

    WriteLog device;
    sim::SimPc pc;
    std::FILE* trace = nullptr;
    char* text = nullptr;
    std::size_t size = 0;
};

TEST(SimPcPacedWrite, IsTheWriteThenItsDelay) {
    Machine separate;
    Machine paced;
    // The third access is the second write: the hook runs before it reaches the device.
    std::size_t separate_seen = 0;
    std::size_t paced_seen = 0;
    separate.pc.on_access_count(2, [&] { separate_seen = separate.device.writes.size(); });
    paced.pc.on_access_count(2, [&] { paced_seen = paced.device.writes.size(); });

    struct Write {
        uint16_t port;
        uint8_t value;
        uint32_t passes;
    };
    for (const Write& w :
         {Write{0x378, 0x12, 1}, Write{0x37A, 0x0B, 2001}, Write{0x300, 0x01, 65536}}) {
        separate.pc.port_out(w.port, w.value);
        separate.pc.delay(w.passes);
        paced.pc.port_out_paced(w.port, w.value, w.passes);
        separate.pc.port_in(0x379);
        paced.pc.port_in(0x379);
    }

    EXPECT_EQ(paced.device.writes, separate.device.writes);
    EXPECT_EQ(paced.device.writes.size(), 2u);  // 0x300 is nobody's port
    EXPECT_EQ(paced.traced(), separate.traced());
    EXPECT_EQ(paced.pc.clock().now_ns, separate.pc.clock().now_ns);
    EXPECT_EQ(paced.pc.clock().now_ns, 6 * 1000u + (1 + 2001 + 65536) * 3u);
    EXPECT_EQ(separate_seen, 1u);
    EXPECT_EQ(paced_seen, 1u);
}

}  // namespace
}  // namespace vorpelt::testing
