// SPDX-License-Identifier: MIT
#include "transfer/dump.h"

#include <array>

#include "run/mbc.h"

namespace vorpelt {

void dump_page(Context& ctx, uint8_t page) {
    Bus& bus = ctx.bus;
    mbc_back_to_bank_zero(ctx);
    const uint8_t ram = page >= 0xA0 && page <= 0xBF ? 1 : 0;
    if (ram != 0) {
        bus.cart_write_byte(0x0A, 0x0000);
        bus.cart_write_byte(0, 0x4000);
    } else {
        bus.cart_write_byte(1, 0x2100);
    }
    bus.cart_set_addr_high(page);
    std::array<char, 17> text{};
    for (unsigned i = 0; i < 256; ++i) {
        // The label is the low address byte only.
        if (i % 16 == 0) {
            if (i < 16) ctx.console.print("0");
            ctx.console.print("%hx - ", static_cast<unsigned short>(i));
        }
        bus.cart_set_addr_low(static_cast<uint8_t>(i));
        const uint8_t b = bus.cart_read_byte(ram);
        text[i % 16] = b >= 0x20 && b <= 0x7E ? static_cast<char>(b) : '.';
        if (b < 0x10) ctx.console.print("0");
        ctx.console.print("%hx ", static_cast<unsigned short>(b));
        if (i % 16 == 15) ctx.console.print("   %3s\n", text.data());
    }
    if (ram != 0) bus.cart_write_byte(0, 0x0000);
}

}  // namespace vorpelt
