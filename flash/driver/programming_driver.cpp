// SPDX-License-Identifier: MIT
#include "flash/driver/programming_driver.h"

#include "flash/driver/identify.h"
#include "flash/nintendo/nintendo.h"
#include "flash/own_flash.h"
#include "run/progress_events.h"
#include "run/size_code.h"

namespace vorpelt {
namespace {

void program_nintendo(Context& ctx, std::FILE* file, FlashChipCode chip) {
    if (ctx.run.file_size_code > 11) {
        ctx.console.print("Flash ROM size too small !\n\n");
        ctx.bus.bus_abort();
    }
    const uint32_t bytes = chip_size_bits(ctx.run.file_size_code) >> 3;
    const bool type1 = chip == FLASH_NINTENDO_TYPE1;
    const uint32_t block_size = type1 ? 65536 : 131072;
    const int blocks = static_cast<int>((bytes + block_size - 1) / block_size);
    ctx.console.print(type1 ? "Erasing of %d banks with 64K each...\n"
                            : "Erasing of %d banks with 128K each...\n",
                      blocks);
    const auto count = static_cast<int16_t>(blocks);
    if (nintendo_erase(ctx, !type1, count) == 0) ctx.bus.bus_abort();
    progress_phase(ctx, "program", PhaseFile::CURRENT, bytes);
    const uint32_t written =
        type1 ? nintendo_program_type1(ctx, file) : nintendo_program_type2(ctx, file);
    if (ProgressChannel* progress = ctx.console.progress()) progress->finish();
    nintendo_verify(ctx, file, written);
    ctx.console.print("\nfinished !\n%lu bytes programmed !\n", static_cast<unsigned long>(bytes));
    progress_result(ctx, true);
}

}  // namespace

void program_from_file(Context& ctx, std::FILE* file) {
    // An empty image would have the chip erased and report a full chip programmed.
    const int first = std::fgetc(file);
    if (first == EOF) {
        ctx.console.print("File %s is empty\n", ctx.run.file_name.c_str());
        ctx.bus.bus_abort();
    }
    std::ungetc(first, file);
    print_chip_size(ctx);
    const FlashChipCode chip = identify_flash(ctx);
    if (chip == FLASH_NINTENDO_TYPE1 || chip == FLASH_NINTENDO_TYPE2) {
        program_nintendo(ctx, file, chip);
    } else {
        program_own_flash(ctx, file, chip);
    }
}

}  // namespace vorpelt
