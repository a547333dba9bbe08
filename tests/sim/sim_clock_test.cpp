// SPDX-License-Identifier: MIT
// The simulated PC's clock under a wait: it goes straight to the look that ends the wait,
// at the very time that looks one after another reach, so that no run's simulated time
// moves by a nanosecond.
#include <gtest/gtest.h>

#include <cstdint>

#include "sim/pc/sim_pc.h"

namespace vorpelt::sim {
namespace {

TEST(SimClock, AWaitEndsWhereLooksOneByOneEndIt) {
    constexpr uint64_t MS = 1000000;
    struct Case {
        uint64_t start_ns;
        uint64_t look_ns;
        int32_t wait_ms;
    };
    const Case cases[] = {
        {0, 1000, 1000},                             // the start-up second
        {MS - 1, 1000, 1},                           // a millisecond's end one look away
        {MS - 1000, 1000, 1},                        // a look that lands on the end itself
        {123456789, 1000, 0},                        // nothing to wait for
        {5 * MS, 1000, -3},                          // a target already past
        {7, 333, 2},                                 // looks that do not divide a millisecond
        {0, MS, 5},                                  // a millisecond a look
        {3 * MS + 1, 3 * MS, 4},                     // a look longer than the wait
        {(uint64_t{UINT32_MAX} - 3) * MS, 1000, 2},  // close to the 32-bit clock's end
    };
    for (const Case& c : cases) {
        SimPc jumping({.clock_read_ns = c.look_ns});
        SimPc looking({.clock_read_ns = c.look_ns});
        jumping.clock().now_ns = c.start_ns;
        looking.clock().now_ns = c.start_ns;
        const int64_t target = int64_t{jumping.millis()} + c.wait_ms;
        looking.millis();
        jumping.wait_until(target);
        looking.Clock::wait_until(target);  // the looks one by one
        EXPECT_EQ(jumping.clock().now_ns, looking.clock().now_ns)
            << c.start_ns << " + " << c.wait_ms << " ms, " << c.look_ns << " ns a look";
    }
}

}  // namespace
}  // namespace vorpelt::sim
