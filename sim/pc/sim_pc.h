// SPDX-License-Identifier: MIT
// The simulated PC: a port space that devices claim, the BIOS parallel-port table, a
// virtual clock, a key queue, a trace of every port access and a waveform of them.
#pragma once

#include <array>
#include <cstdint>
#include <cstdio>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/bios_port_table.h"
#include "platform/platform.h"
#include "sim/pc/sim_clock.h"
#include "sim/pc/waveform.h"

namespace vorpelt::sim {

class PortDevice {
  public:
    virtual ~PortDevice() = default;
    virtual uint8_t port_read(uint16_t port) = 0;
    virtual void port_write(uint16_t port, uint8_t value) = 0;
    // Declares the device's own signals in wave and reports them from now on.
    virtual void attach_waveform(Waveform& /*wave*/) {}
};

struct SimTiming {
    uint64_t io_cycle_ns = 1000;    // one ISA I/O cycle
    uint64_t delay_pass_ns = 1;     // one pass of the program's busy loop
    uint64_t clock_read_ns = 1000;  // one look at the millisecond clock
};

// Final, so that a backend built for it reaches its ports and delays without a call.
class SimPc final : public Platform {
  public:
    explicit SimPc(SimTiming timing = {}) : timing_(timing) {}

    // Ports first..last (inclusive) go to device; unclaimed ports read 0xFF.
    void claim(uint16_t first, uint16_t last, PortDevice& device);
    // BIOS table entry n (1-4); 0 removes it. LPT1 is 0x378 unless told otherwise.
    void set_lpt(int n, uint16_t base) { lpt_[static_cast<std::size_t>(n - 1)] = base; }
    // Keys are taken from the queue; once it is empty, from the fallback (if any), else EOF.
    void queue_keys(const std::string& keys);
    void set_key_fallback(std::function<int()> fallback) { key_fallback_ = std::move(fallback); }
    void set_trace(std::FILE* trace) {
        trace_ = trace;
        recording_ = trace_ != nullptr || wave_ != nullptr;
        update_slow_from();
    }
    // The I/O bus's strobes, address and data go into wave from now on, each access
    // numbered for its window.
    void attach_waveform(Waveform& wave);
    // Calls hook once, just before the access numbered limit + 1 reaches its device. Any
    // number of hooks may wait, each for its own count.
    void on_access_count(uint64_t limit, std::function<void()> hook);

    SimClock& clock() { return clock_; }
    const SimTiming& timing() const { return timing_; }

    // Without a hook due, a trace or a waveform each access takes the short way, here in
    // the header so that it costs a backend no call; the others go apart, where a hook may
    // also start a recording.
    void port_out(uint16_t port, uint8_t value) override {
        if (accesses_ >= slow_from_) [[unlikely]] {
            slow_out(port, value);
            return;
        }
        count_plain_access();
        if (PortDevice* device = device_at(port)) device->port_write(port, value);
    }
    uint8_t port_in(uint16_t port) override {
        if (accesses_ >= slow_from_) [[unlikely]]
            return slow_in(port);
        count_plain_access();
        PortDevice* device = device_at(port);
        return device != nullptr ? device->port_read(port) : 0xFF;
    }
    uint16_t bios_word(uint16_t offset) override;
    void delay(uint32_t passes) override {
        clock_.now_ns += uint64_t{passes} * timing_.delay_pass_ns;
    }
    uint32_t millis() override;
    // Nothing but looks happen until the wait ends: the clock moves at once to the look
    // that ends it, as late as the looks one after another would have found it.
    void wait_until(int64_t target) override;
    int read_key() override;

  private:
    struct Claim {
        uint16_t first;
        uint16_t last;
        PortDevice* device;
    };
    PortDevice* device_at(uint16_t port) const { return devices_[device_of_port_[port]]; }
    [[gnu::always_inline]] inline void count_access();
    void count_plain_access() {
        ++accesses_;
        clock_.now_ns += timing_.io_cycle_ns;
    }
    void run_hooks();
    void update_slow_from() { slow_from_ = recording_ ? 0 : next_hook_; }
    void slow_out(uint16_t port, uint8_t value);
    uint8_t slow_in(uint16_t port);
    void recorded_out(uint16_t port, uint8_t value);
    uint8_t recorded_in(uint16_t port);
    void wave_begin(uint16_t port, SignalId strobe, std::optional<uint8_t> written);
    void wave_end(SignalId strobe);

    SimTiming timing_;
    SimClock clock_;
    std::vector<Claim> claims_;
    // Every port's device, so that an access finds it in one step: an index into
    // devices_, whose entry 0 is nullptr for the unclaimed ports. A byte a port keeps the
    // table small.
    // Both inside the object, so that an access reaches them without a pointer to load.
    std::array<PortDevice*, 256> devices_{};
    std::size_t device_count_ = 1;
    std::array<uint8_t, 0x10000> device_of_port_{};
    LptTable lpt_{0x378, 0, 0, 0};
    std::deque<int> keys_;
    std::function<int()> key_fallback_;
    std::FILE* trace_ = nullptr;
    Waveform* wave_ = nullptr;
    bool recording_ = false;  // a trace or a waveform takes every access
    SignalId wave_ior_ = 0;
    SignalId wave_iow_ = 0;
    SignalId wave_address_ = 0;
    SignalId wave_data_ = 0;
    uint64_t accesses_ = 0;
    struct AccessHook {
        uint64_t limit;
        std::function<void()> hook;
    };
    std::vector<AccessHook> hooks_;  // the one to call next last
    uint64_t next_hook_ = UINT64_MAX;
    // The count from which an access goes the long way: at once while recording, else
    // the next hook's. One comparison then tells an access which way to go; the long way
    // checks each reason again.
    uint64_t slow_from_ = UINT64_MAX;
};

}  // namespace vorpelt::sim
