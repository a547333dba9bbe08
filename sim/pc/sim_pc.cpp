// SPDX-License-Identifier: MIT
#include "sim/pc/sim_pc.h"

namespace vorpelt::sim {

void SimPc::claim(uint16_t first, uint16_t last, PortDevice& device) {
    claims_.push_back({first, last, &device});
}

void SimPc::queue_keys(const std::string& keys) {
    for (char key : keys)
        keys_.push_back(static_cast<unsigned char>(key));
}

void SimPc::on_access_count(uint64_t limit, std::function<void()> hook) {
    hook_limit_ = limit;
    hook_ = std::move(hook);
}

PortDevice* SimPc::device_at(uint16_t port) const {
    for (const Claim& claim : claims_) {
        if (port >= claim.first && port <= claim.last) return claim.device;
    }
    return nullptr;
}

void SimPc::count_access() {
    if (hook_ && accesses_ == hook_limit_) {
        auto hook = std::move(hook_);
        hook_ = nullptr;
        hook();
    }
    ++accesses_;
    clock_.now_ns += timing_.io_cycle_ns;
}

void SimPc::port_out(uint16_t port, uint8_t value) {
    count_access();
    if (trace_ != nullptr) std::fprintf(trace_, "W %04X %02X\n", port, value);
    if (PortDevice* device = device_at(port)) device->port_write(port, value);
}

uint8_t SimPc::port_in(uint16_t port) {
    count_access();
    PortDevice* device = device_at(port);
    const uint8_t value = device != nullptr ? device->port_read(port) : 0xFF;
    if (trace_ != nullptr) std::fprintf(trace_, "R %04X %02X\n", port, value);
    return value;
}

uint16_t SimPc::bios_word(uint16_t offset) {
    if (offset >= 0x08 && offset < 0x10 && (offset & 1) == 0) return lpt_[(offset - 8) / 2];
    return 0;
}

void SimPc::delay(uint32_t passes) {
    clock_.now_ns += uint64_t{passes} * timing_.delay_pass_ns;
}

uint32_t SimPc::millis() {
    clock_.now_ns += timing_.clock_read_ns;
    return static_cast<uint32_t>(clock_.now_ns / 1000000u);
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
