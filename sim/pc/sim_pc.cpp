// SPDX-License-Identifier: MIT
#include "sim/pc/sim_pc.h"

#include <algorithm>
#include <stdexcept>

namespace vorpelt::sim {

// The first claim of a port keeps it.
void SimPc::claim(uint16_t first, uint16_t last, PortDevice& device) {
    claims_.push_back({first, last, &device});
    if (device_count_ == devices_.size()) throw std::length_error("too many port devices");
    const auto index = static_cast<uint8_t>(device_count_++);
    devices_[index] = &device;
    for (uint32_t port = first; port <= last; ++port) {
        if (device_of_port_[port] == 0) device_of_port_[port] = index;
    }
}

void SimPc::queue_keys(const std::string& keys) {
    for (char key : keys)
        keys_.push_back(static_cast<unsigned char>(key));
}

void SimPc::on_access_count(uint64_t limit, std::function<void()> hook) {
    hooks_.push_back({limit, std::move(hook)});
    std::sort(hooks_.begin(), hooks_.end(),
              [](const AccessHook& a, const AccessHook& b) { return a.limit > b.limit; });
    next_hook_ = hooks_.back().limit;
    update_slow_from();
}

void SimPc::run_hooks() {
    while (accesses_ == next_hook_) {
        std::function<void()> hook = std::move(hooks_.back().hook);
        hooks_.pop_back();
        next_hook_ = hooks_.empty() ? UINT64_MAX : hooks_.back().limit;
        update_slow_from();
        hook();  // may throw: the hooks left stay for their own counts
    }
}

void SimPc::count_access() {
    if (accesses_ == next_hook_) [[unlikely]]
        run_hooks();
    count_plain_access();
}

// The I/O strobes are active low, as on the bus.
void SimPc::attach_waveform(Waveform& wave) {
    wave_ = &wave;
    recording_ = true;
    update_slow_from();
    wave_ior_ = wave.declare("pc", "IOR", 1, {1});
    wave_iow_ = wave.declare("pc", "IOW", 1, {1});
    wave_address_ = wave.declare("pc", "SA", 16);
    wave_data_ = wave.declare("pc", "SD", 8, Level::undriven());
    for (const Claim& claim : claims_)
        claim.device->attach_waveform(wave);
}

// An access starts where the clock stood before its cycle was counted.
void SimPc::wave_begin(uint16_t port, SignalId strobe, std::optional<uint8_t> written) {
    wave_->begin_access(accesses_ - 1, clock_.now_ns - timing_.io_cycle_ns);
    wave_->set(wave_address_, port);
    if (written) wave_->set(wave_data_, *written);
    wave_->set(strobe, 0);
    wave_->next_step();
}

void SimPc::wave_end(SignalId strobe) {
    wave_->settle();
    wave_->set(strobe, 1);
    wave_->end_access();
}

void SimPc::slow_out(uint16_t port, uint8_t value) {
    count_access();
    if (recording_) {
        recorded_out(port, value);
        return;
    }
    if (PortDevice* device = device_at(port)) device->port_write(port, value);
}

uint8_t SimPc::slow_in(uint16_t port) {
    count_access();
    if (recording_) return recorded_in(port);
    PortDevice* device = device_at(port);
    return device != nullptr ? device->port_read(port) : 0xFF;
}

void SimPc::recorded_out(uint16_t port, uint8_t value) {
    if (wave_ != nullptr) wave_begin(port, wave_iow_, value);
    if (trace_ != nullptr) std::fprintf(trace_, "W %04X %02X\n", port, value);
    if (PortDevice* device = device_at(port)) device->port_write(port, value);
    if (wave_ != nullptr) wave_end(wave_iow_);
}

uint8_t SimPc::recorded_in(uint16_t port) {
    if (wave_ != nullptr) wave_begin(port, wave_ior_, std::nullopt);
    PortDevice* device = device_at(port);
    const uint8_t value = device != nullptr ? device->port_read(port) : 0xFF;
    if (trace_ != nullptr) std::fprintf(trace_, "R %04X %02X\n", port, value);
    if (wave_ != nullptr) {
        wave_->next_step();
        wave_->set(wave_data_, value);
        wave_end(wave_ior_);
    }
    return value;
}

uint16_t SimPc::bios_word(uint16_t offset) {
    return lpt_table_word(lpt_, offset);
}

uint32_t SimPc::millis() {
    clock_.now_ns += timing_.clock_read_ns;
    return static_cast<uint32_t>(clock_.now_ns / 1000000u);
}

// The first look reads the clock clock_read_ns on, each further one as much later. Where
// the count would not fit (a clock that does not move, a target past its end), the looks
// are made one by one, as the program makes them.
void SimPc::wait_until(int64_t target) {
    constexpr uint64_t NS_PER_MS = 1000000;
    const uint64_t look = timing_.clock_read_ns;
    if (look == 0 || target > int64_t{UINT32_MAX} ||
        clock_.now_ns + look >= (uint64_t{UINT32_MAX} + 1) * NS_PER_MS) {
        Platform::wait_until(target);
        return;
    }
    const uint64_t end = target > 0 ? static_cast<uint64_t>(target) * NS_PER_MS : 0;
    uint64_t looks = 1;
    if (clock_.now_ns + look < end) looks = (end - clock_.now_ns + look - 1) / look;
    clock_.now_ns += looks * look;
}

int SimPc::read_key() {
    if (!keys_.empty()) {
        const int key = keys_.front();
        keys_.pop_front();
        return key;
    }
    return key_fallback_ ? key_fallback_() : EOF;
}

}  // namespace vorpelt::sim
