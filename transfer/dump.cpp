// SPDX-License-Identifier: MIT
#include "transfer/dump.h"

#include <array>

#include "run/mbc.h"
#include "run/progress_events.h"

namespace vorpelt {

void dump_page(Context& ctx, uint8_t page) {
    Bus& bus = ctx.bus;
    progress_phase(ctx, "dump", PhaseFile::NONE);
    mbc_back_to_bank_zero(ctx);
    const uint8_t ram = page >= 0xA0 && page <= 0xBF ? 1 : 0;
    if (ram != 0) {
        bus.cart_write_byte(mbc::RAM_ON, mbc::RAM_ENABLE);
        bus.cart_write_byte(0, mbc::UPPER_BANK);
    } else {
        bus.cart_write_byte(1, mbc::ROM_BANK);
    }
    bus.cart_set_addr_high(page);
    // Each line is put together here and printed whole: a print for every byte cost more
    // than reading the byte. The label is the low address byte only; every number is two
    // lower-case hex digits, as "%hx" with a "0" before any value under 0x10 gives.
    static constexpr char HEX[] = "0123456789abcdef";
    auto put_hex = [](char* at, unsigned value) {
        at[0] = HEX[(value >> 4) & 0xF];
        at[1] = HEX[value & 0xF];
    };
    // "ll - ", sixteen "hh ", three blanks, sixteen characters, the line feed.
    constexpr std::size_t TEXT_AT = 5 + 16 * 3 + 3;
    std::array<char, TEXT_AT + 16 + 2> line{};
    line.fill(' ');
    line[3] = '-';
    line[TEXT_AT + 16] = '\n';
    line[TEXT_AT + 17] = '\0';
    for (unsigned row = 0; row < 256; row += 16) {
        put_hex(line.data(), row);
        for (unsigned column = 0; column < 16; ++column) {
            bus.cart_set_addr_low(static_cast<uint8_t>(row + column));
            const uint8_t b = bus.cart_read_byte(ram);
            put_hex(line.data() + 5 + column * 3, b);
            line[TEXT_AT + column] = b >= 0x20 && b <= 0x7E ? static_cast<char>(b) : '.';
        }
        ctx.console.print("%s", line.data());
    }
    if (ram != 0) bus.cart_write_byte(0, mbc::RAM_ENABLE);
    progress_done(ctx);
}

}  // namespace vorpelt
