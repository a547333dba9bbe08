// SPDX-License-Identifier: MIT
#include "sim/carts/mbc3_clock.h"

namespace vorpelt::sim {

namespace {

constexpr uint64_t NS_PER_SECOND = 1'000'000'000;
constexpr uint64_t DAYS = 512;  // the day counter's 9 bits

}  // namespace

Mbc3Clock::Mbc3Clock(const SimClock& clock, ClockTime start, bool crystal)
    : clock_(clock), crystal_(crystal), last_ns_(clock.now_ns) {
    live_.seconds = static_cast<uint8_t>(start.seconds & 0x3F);
    live_.minutes = static_cast<uint8_t>(start.minutes & 0x3F);
    live_.hours = static_cast<uint8_t>(start.hours & 0x1F);
    live_.day = static_cast<uint16_t>(start.day % DAYS);
    latched_ = live_;
}

uint8_t Mbc3Clock::read(uint8_t reg) const {
    switch (reg) {
        case 0x08:
            return latched_.seconds;
        case 0x09:
            return latched_.minutes;
        case 0x0A:
            return latched_.hours;
        case 0x0B:
            return static_cast<uint8_t>(latched_.day & 0xFF);
        case 0x0C:
            return static_cast<uint8_t>((latched_.day >> 8) | (latched_.halt ? 0x40 : 0) |
                                        (latched_.carry ? 0x80 : 0));
        default:
            return 0xFF;
    }
}

void Mbc3Clock::write(uint8_t reg, uint8_t value) {
    catch_up();  // the time before the write counts under the old values
    switch (reg) {
        case 0x08:
            live_.seconds = value & 0x3F;
            break;
        case 0x09:
            live_.minutes = value & 0x3F;
            break;
        case 0x0A:
            live_.hours = value & 0x1F;
            break;
        case 0x0B:
            live_.day = static_cast<uint16_t>((live_.day & 0x100) | value);
            break;
        case 0x0C:
            live_.day = static_cast<uint16_t>((live_.day & 0xFF) | (value & 0x01) << 8);
            live_.halt = (value & 0x40) != 0;
            live_.carry = (value & 0x80) != 0;
            break;
        default:
            return;
    }
    latched_ = live_;
}

void Mbc3Clock::latch() {
    catch_up();
    latched_ = live_;
}

void Mbc3Clock::catch_up() {
    const uint64_t now = clock_.now_ns;
    const uint64_t elapsed = now > last_ns_ ? now - last_ns_ : 0;
    last_ns_ = now;
    if (!crystal_ || live_.halt) return;
    part_ns_ += elapsed;
    count(part_ns_ / NS_PER_SECOND);
    part_ns_ %= NS_PER_SECOND;
}

// Counters written out of range (seconds 60-63, hours 24-31) run up to their bit width
// and wrap to 0 without a carry, one second at a time; in range, whole spans at once.
void Mbc3Clock::count(uint64_t seconds) {
    while (seconds > 0 && (live_.seconds >= 60 || live_.minutes >= 60 || live_.hours >= 24)) {
        tick();
        --seconds;
    }
    if (seconds == 0) return;
    const uint64_t total = live_.seconds +
                           60 * (live_.minutes + 60 * (live_.hours + 24 * uint64_t{live_.day})) +
                           seconds;
    const uint64_t days = total / 86400;
    live_.seconds = static_cast<uint8_t>(total % 60);
    live_.minutes = static_cast<uint8_t>(total / 60 % 60);
    live_.hours = static_cast<uint8_t>(total / 3600 % 24);
    live_.day = static_cast<uint16_t>(days % DAYS);
    if (days >= DAYS) live_.carry = true;
}

void Mbc3Clock::tick() {
    live_.seconds = (live_.seconds + 1) & 0x3F;
    if (live_.seconds != 60) return;
    live_.seconds = 0;
    live_.minutes = (live_.minutes + 1) & 0x3F;
    if (live_.minutes != 60) return;
    live_.minutes = 0;
    live_.hours = (live_.hours + 1) & 0x1F;
    if (live_.hours != 24) return;
    live_.hours = 0;
    if (++live_.day == DAYS) {
        live_.day = 0;
        live_.carry = true;
    }
}

}  // namespace vorpelt::sim
