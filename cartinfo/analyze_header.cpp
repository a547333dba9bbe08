// SPDX-License-Identifier: MIT
#include "cartinfo/analyze_header.h"

#include <optional>

#include "cartinfo/clock_readout.h"
#include "cartinfo/header_event.h"
#include "cartinfo/print_header.h"
#include "run/mbc.h"
#include "run/size_code.h"

namespace vorpelt {
namespace {

void read_from_file(Context& ctx, CartHeader& header, std::FILE* file) {
    print_chip_size(ctx);
    std::fseek(file, 0x100, SEEK_SET);
    for (uint8_t& byte : header.bytes) {
        // A file that ends inside the header reads 0xFF for each missing byte.
        const int c = std::fgetc(file);
        byte = static_cast<uint8_t>(c == EOF ? 0xFF : c);
    }
    std::fseek(file, 0, SEEK_SET);
}

void read_from_cart(Context& ctx, CartHeader& header) {
    mbc_back_to_bank_zero(ctx);
    ctx.bus.cart_set_addr_high(0x01);
    for (std::size_t i = 0; i < CartHeader::SIZE; ++i) {
        ctx.bus.cart_set_addr_low(static_cast<uint8_t>(i));
        header.bytes[i] = ctx.bus.cart_read_byte(0);
    }
}

}  // namespace

uint16_t analyze_header(Context& ctx, CartHeader& header, uint16_t mode, std::FILE* file) {
    if (mode == HEADER_FROM_FILE) {
        read_from_file(ctx, header, file);
    } else {
        read_from_cart(ctx, header);
    }
    ProgressChannel* progress = ctx.console.progress();
    const CartHeader as_read = progress != nullptr ? header : CartHeader{};
    std::optional<ClockReading> clock;
    // The clock is the cartridge's in the reader, even where the header came from a file:
    // a file has no clock to read.
    print_header(ctx.console, header, [&ctx, &clock] { clock = show_clock(ctx); });
    ctx.run.expected_checksum = global_checksum_of(header);
    if (progress != nullptr) send_header_event(ctx, *progress, as_read, mode, clock);
    return ctx.run.expected_checksum;
}

}  // namespace vorpelt
