// SPDX-License-Identifier: MIT
#include "cartinfo/clock_readout.h"

#include <array>

#include "console/line_text.h"
#include "run/mbc.h"

namespace vorpelt {
namespace {

constexpr uint8_t RTC_SECONDS = 0x08;
constexpr uint8_t RTC_DAY_HIGH = 0x0C;

}  // namespace

ClockReading show_clock(Context& ctx) {
    Bus& bus = ctx.bus;
    bus.cart_write_byte(mbc::RAM_ON, mbc::RAM_ENABLE);
    // The 0 -> 1 write latches all five registers at one instant.
    bus.cart_write_byte(0x00, mbc::MODE);
    bus.cart_write_byte(0x01, mbc::MODE);
    std::array<uint8_t, 5> value{};  // seconds, minutes, hours, day low, day high
    for (uint8_t reg = RTC_SECONDS; reg <= RTC_DAY_HIGH; ++reg) {
        bus.cart_write_byte(reg, mbc::UPPER_BANK);
        bus.cart_set_addr_high(0xA0);
        bus.cart_set_addr_low(0x00);
        value[reg - RTC_SECONDS] = bus.cart_read_byte(1);
    }
    // Only bit 0 of the high register belongs to the day; halt and carry are not shown.
    const int day = (value[4] & 1) << 8 | value[3];
    ctx.console.put((LineText() << "Cartridge time: " << Decimal{value[2], 2} << ':'
                                << Decimal{value[1], 2} << ':' << Decimal{value[0], 2}
                                << " HH:MM:SS   day " << Decimal{day} << " of the year\n")
                        .view());
    bus.cart_write_byte(0x00, mbc::MODE);
    bus.cart_write_byte(0x00, mbc::UPPER_BANK);
    bus.cart_write_byte(0x00, mbc::RAM_ENABLE);
    return {value[2], value[1], value[0], day};
}

}  // namespace vorpelt
