// SPDX-License-Identifier: MIT
// Where every backend stops a run that a signal ends: before the first access of the next
// byte's read or write, so that no access of it is made, and then with the interface's
// idle sequence, as at the normal end of a run.
#include <gtest/gtest.h>

#include <csignal>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "console/stop_signal.h"
#include "programs/deliverables.h"
#include "tests/support/end_status.h"
#include "tests/support/memory_console.h"
#include "tests/support/recording_platform.h"

namespace vorpelt::testing {
namespace {

// The backend of row, opened on port 1 (the GB-Xchanger answering its EPP probe), with
// what the opening did forgotten.
std::unique_ptr<Bus> opened(const Deliverable& row, RecordingPlatform& platform, Console& console,
                            const int16_t& wait_count) {
    std::unique_ptr<Bus> bus = row.make_bus(platform, console, wait_count);
    platform.reads = {0xFF, 0xFF, XchangerBackend::XC_PROBE_HIGH, XchangerBackend::XC_PROBE_LOW};
    bus->bus_open(1);
    platform.clear();
    platform.reads.clear();
    return bus;
}

// Notes a signal as the handler would, for as long as it lives.
class NotedSignal {
  public:
    explicit NotedSignal(int signal) { stop_detail::noted_signal = signal; }
    ~NotedSignal() { stop_detail::noted_signal = 0; }
    NotedSignal(const NotedSignal&) = delete;
    NotedSignal& operator=(const NotedSignal&) = delete;
};

TEST(StopCheck, EachByteOperationStopsBeforeItsFirstAccessAndLeavesTheInterfaceIdle) {
    const std::vector<std::function<void(Bus&)>> operations{
        [](Bus& bus) { bus.cart_read_byte(0); },
        [](Bus& bus) { bus.cart_read_byte(1); },
        [](Bus& bus) { bus.cart_write_byte(0x5A, 0x2100); },
        [](Bus& bus) { bus.cart_write_ram(0x3C); },
        [](Bus& bus) { bus.cart_write_vin(0xAA); },
        [](Bus& bus) { bus.cart_write_wr(0x55); },
    };
    const int16_t wait_count = 3;
    for (const Deliverable& row : DELIVERABLES) {
        // The idle sequence as the backend makes it at a normal end.
        RecordingPlatform released_platform;
        MemoryConsole released_out;
        std::unique_ptr<Bus> released =
            opened(row, released_platform, released_out.console(), wait_count);
        ASSERT_EQ(end_status([&] { released->bus_release(); }), 0);
        for (std::size_t i = 0; i < operations.size(); ++i) {
            SCOPED_TRACE(std::string(row.name) + " operation " + std::to_string(i));
            RecordingPlatform platform;
            MemoryConsole out;
            std::unique_ptr<Bus> bus = opened(row, platform, out.console(), wait_count);
            const NotedSignal noted(SIGTERM);
            EXPECT_EQ(end_status([&] { operations[i](*bus); }), signal_status(SIGTERM));
            EXPECT_EQ(platform.events, released_platform.events);
            EXPECT_EQ(out.text(), released_out.text());  // the opening's, nothing more
        }
    }
}

}  // namespace
}  // namespace vorpelt::testing
