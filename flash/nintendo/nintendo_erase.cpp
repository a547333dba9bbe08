// SPDX-License-Identifier: MIT
#include "flash/deadline.h"
#include "flash/erase.h"
#include "flash/nintendo/nintendo.h"
#include "flash/nintendo/nintendo_steps.h"
#include "run/progress_events.h"

namespace vorpelt {

using namespace nintendo;

namespace {

constexpr long TYPE1_BLOCK_BYTES = 0x10000;
constexpr long TYPE2_BLOCK_BYTES = 0x20000;

}  // namespace

uint8_t nintendo_erase_type1(Context& ctx, int16_t count) {
    ctx.console.print("Erasing Nintendo Type 1 (LH28F032) flash cartridge...");
    uint32_t bank = 0;
    for (int16_t block = 0; block < count; ++block) {
        command(ctx, READ_ARRAY);
        command(ctx, SHARP_EXTENDED_STATUS);
        if (!wait_clear(ctx, 2, SHARP_QUEUE_FULL, BLOCK_ERASE_LIMIT_MS)) {
            clear_and_read_array(ctx);
            return 0;
        }
        select_bank(ctx, bank);
        command(ctx, BLOCK_ERASE);
        command(ctx, CONFIRM);
        command(ctx, CONFIRM);
        command(ctx, SHARP_EXTENDED_STATUS);
        uint8_t status = 0;
        if (!wait_ready(ctx, BLOCK_ERASE_LIMIT_MS, status) || type1_failed(ctx, status)) {
            clear_and_read_array(ctx);
            return 0;
        }
        command(ctx, CLEAR_STATUS);
        progress_advance(ctx, TYPE1_BLOCK_BYTES);
        bank += 4;
    }
    command(ctx, READ_ARRAY);
    ctx.console.print("ok\n");
    return 1;
}

uint8_t nintendo_erase(Context& ctx, bool type2, int16_t count) {
    progress_phase(ctx, "erase", PhaseFile::NONE,
                   long{count} * (type2 ? TYPE2_BLOCK_BYTES : TYPE1_BLOCK_BYTES));
    ctx.run.flash_unfinished = true;
    const uint8_t erased =
        type2 ? nintendo_erase_type2(ctx, count) : nintendo_erase_type1(ctx, count);
    // The erase has left its message line open for the outcome.
    if (erased == 0) print_erase_failed(ctx.console);
    return erased;
}

uint8_t nintendo_erase_type2(Context& ctx, int16_t count) {
    ctx.console.print("Erasing Nintendo Type 2 (DA28F320) flash cartridge...");
    uint32_t bank = 0;
    for (int16_t block = 0; block < count; ++block) {
        select_bank(ctx, bank);
        command(ctx, BLOCK_ERASE);
        command(ctx, CONFIRM);
        uint8_t status = 0;
        if (!wait_ready(ctx, BLOCK_ERASE_LIMIT_MS, status) || (status & INTEL_ERRORS) != 0) {
            clear_and_read_array(ctx);
            return 0;
        }
        command(ctx, CLEAR_STATUS);
        progress_advance(ctx, TYPE2_BLOCK_BYTES);
        bank += 8;
    }
    command(ctx, READ_ARRAY);
    ctx.console.print("ok\n");
    return 1;
}

}  // namespace vorpelt
