// SPDX-License-Identifier: MIT
#include "transfer/dump.h"

#include <array>
#include <cstring>
#include <string_view>

#include "run/mbc.h"
#include "run/progress_events.h"

namespace vorpelt {
namespace {

// Each line is put together from this table and printed whole: a print for every byte,
// or a lookup of each digit, cost more than reading the byte. Every number is two
// lower-case hex digits, as "%hx" with a "0" before any value under 0x10 gives (the label
// is the low address byte only); the text column shows a byte as itself where it is
// printable, else as '.'. Four bytes to an entry, so that a byte's entry is found by its
// address mode alone.
struct alignas(4) ByteLook {
    std::array<char, 2> hex;
    char shown;
};

constexpr std::array<ByteLook, 256> BYTE_LOOKS = [] {
    constexpr std::string_view DIGITS = "0123456789abcdef";
    std::array<ByteLook, 256> looks{};
    for (unsigned b = 0; b < looks.size(); ++b) {
        looks[b] = {{DIGITS[b >> 4], DIGITS[b & 0xF]},
                    b >= 0x20 && b <= 0x7E ? static_cast<char>(b) : '.'};
    }
    return looks;
}();

}  // namespace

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
    // "ll - ", sixteen "hh ", three blanks, sixteen characters, the line feed.
    constexpr std::size_t TEXT_AT = 5 + 16 * 3 + 3;
    std::array<char, TEXT_AT + 16 + 1> line{};
    line.fill(' ');
    line[3] = '-';
    line[TEXT_AT + 16] = '\n';
    for (unsigned row = 0; row < 256; row += 16) {
        std::memcpy(line.data(), BYTE_LOOKS[row].hex.data(), 2);
        for (unsigned column = 0; column < 16; ++column) {
            bus.cart_set_addr_low(static_cast<uint8_t>(row + column));
            const ByteLook& look = BYTE_LOOKS[bus.cart_read_byte(ram)];
            std::memcpy(line.data() + 5 + column * 3, look.hex.data(), 2);
            line[TEXT_AT + column] = look.shown;
        }
        ctx.console.put({line.data(), line.size()});
    }
    if (ram != 0) bus.cart_write_byte(0, mbc::RAM_ENABLE);
    progress_done(ctx);
}

}  // namespace vorpelt
