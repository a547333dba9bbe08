// SPDX-License-Identifier: MIT
#include "flash/deadline.h"
#include "flash/image_reader.h"
#include "flash/nintendo/nintendo.h"
#include "flash/nintendo/nintendo_steps.h"
#include "run/progress_events.h"
#include "run/size_code.h"

namespace vorpelt {

using namespace nintendo;

namespace {

constexpr uint32_t PAGE_SIZE = 256;
constexpr uint32_t CHUNK_SIZE = 32;

[[noreturn]] void write_failed(Context& ctx) {
    clear_and_read_array(ctx);
    ctx.console.print("\b\b\bfailed !!!!\n");
    ctx.bus.bus_abort();
}

uint32_t program_amount(Context& ctx) {
    return chip_size_bits(ctx.run.file_size_code) >> 3;
}

void start_programming(Context& ctx) {
    command(ctx, READ_ARRAY);
    ctx.bus.cart_set_addr_low(0x00);
    ctx.bus.cart_set_addr_high(0x30);
    ctx.bus.cart_write_wr(0);
    select_bank(ctx, 0);
    ctx.console.print("Programming Nintendo flash cartridge...");
}

// One dot for every 32 KB.
void show_progress(Context& ctx, uint32_t offset) {
    if ((offset & 0x7FFF) == 0) ctx.console.print(".");
    if ((offset & 0x3FFF) == 0) progress_bank(ctx, static_cast<int>(offset >> 14));
}

// Writes count bytes of the image at their addresses from offset on.
void load_bytes(Context& ctx, ImageReader& image, uint32_t offset, uint32_t count) {
    for (uint32_t i = 0; i < count; ++i) {
        latch_offset(ctx, offset + i);
        ctx.bus.cart_write_wr(image.next());
    }
}

}  // namespace

uint32_t nintendo_program_type1(Context& ctx, std::FILE* file) {
    const uint32_t amount = program_amount(ctx);
    start_programming(ctx);
    ImageReader image(file);
    uint32_t page = 0;
    while (page < amount) {
        show_progress(ctx, page);
        const uint32_t block_bank = type1_block_bank(page);
        select_bank(ctx, block_bank);
        command(ctx, SHARP_EXTENDED_STATUS);
        if (!wait_clear(ctx, 4, SHARP_PAGE_BUSY, WRITE_LIMIT_MS)) write_failed(ctx);

        select_bank(ctx, page >> 14);
        command(ctx, SHARP_LOAD_PAGE_BUFFER);
        command(ctx, PAGE_COUNT_LOW);
        command(ctx, PAGE_COUNT_HIGH);
        load_bytes(ctx, image, page, PAGE_SIZE);
        command(ctx, READ_ARRAY);

        select_bank(ctx, block_bank);
        command(ctx, SHARP_EXTENDED_STATUS);
        if (!wait_clear(ctx, 2, SHARP_QUEUE_FULL, WRITE_LIMIT_MS)) write_failed(ctx);

        select_bank(ctx, page >> 14);
        command(ctx, SHARP_WRITE_PAGE_BUFFER);
        command(ctx, PAGE_COUNT_LOW);
        latch_offset(ctx, page);
        ctx.bus.cart_write_wr(PAGE_COUNT_HIGH);

        select_bank(ctx, block_bank);
        command(ctx, SHARP_EXTENDED_STATUS);
        uint8_t status = 0;
        if (!wait_ready(ctx, WRITE_LIMIT_MS, status) || type1_failed(ctx, status)) {
            write_failed(ctx);
        }
        command(ctx, CLEAR_STATUS);
        command(ctx, READ_ARRAY);

        page += PAGE_SIZE;
        progress_advance(ctx, PAGE_SIZE);
        // The page in which the file ended, padded with 0xFF, is the last one.
        if (image.take_requested() != PAGE_SIZE) break;
    }
    return page;
}

uint32_t nintendo_program_type2(Context& ctx, std::FILE* file) {
    const uint32_t amount = program_amount(ctx);
    start_programming(ctx);
    ImageReader image(file);
    uint32_t chunk = 0;
    while (chunk < amount) {
        show_progress(ctx, chunk);
        const uint32_t block_bank = type2_block_bank(chunk);
        select_bank(ctx, block_bank);
        // A busy buffer answers the request with bit 7 clear, and only a new request asks
        // again: reading the status on would never see it freed.
        Deadline deadline(ctx.clock, WRITE_LIMIT_MS);
        for (;;) {
            command(ctx, INTEL_WRITE_TO_BUFFER);
            if ((status_at(ctx, 2) & READY) != 0) break;
            if (deadline.passed()) write_failed(ctx);
        }
        select_bank(ctx, chunk >> 14);
        command(ctx, CHUNK_COUNT);
        load_bytes(ctx, image, chunk, CHUNK_SIZE);

        select_bank(ctx, block_bank);
        command(ctx, CONFIRM);
        uint8_t status = 0;
        if (!wait_ready(ctx, WRITE_LIMIT_MS, status) || (status & INTEL_ERRORS) != 0) {
            write_failed(ctx);
        }
        command(ctx, CLEAR_STATUS);
        command(ctx, READ_ARRAY);

        chunk += CHUNK_SIZE;
        progress_advance(ctx, CHUNK_SIZE);
        if (image.take_requested() != CHUNK_SIZE) break;
    }
    return chunk;
}

}  // namespace vorpelt
