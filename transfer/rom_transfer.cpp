// SPDX-License-Identifier: MIT
#include "transfer/rom_transfer.h"

#include "run/size_code.h"
#include "run/verify_failed.h"
#include "transfer/bank_walk.h"
#include "transfer/image_bytes.h"

namespace vorpelt {

void save_rom(Context& ctx, std::FILE* file, MbcKind kind, int16_t rom_kb) {
    progress_phase(ctx, "save", PhaseFile::CURRENT, rom_geometry(kind, rom_kb).bytes());
    // A size code beyond the table would save no byte: the run must not end as if an
    // image had been saved, and no empty file takes the place of one of that name.
    if (rom_geometry(kind, rom_kb).banks == 0) {
        ctx.console.print("Unknown ROM size\n");
        ctx.bus.bus_abort();
    }
    uint16_t sum = 0;
    walk_rom(ctx, kind, rom_kb, {"Reading MBC bank %d\n", "Reading bank %d\n"}, [&] {
        const uint8_t b = ctx.bus.cart_read_byte(0);
        put_image_byte(ctx, file, b);
        sum = static_cast<uint16_t>(sum + b);
    });
    // The two checksum bytes are not part of the sum they hold.
    const uint16_t expected = ctx.run.expected_checksum;
    sum = static_cast<uint16_t>(sum - (expected >> 8) - (expected & 0xFF));
    if (sum == expected) {
        ctx.console.print("Checksum OK\n");
    } else {
        ctx.console.print("Warning: checksum is wrong (waiting for %uX, got %uX)\n",
                          unsigned{expected}, unsigned{sum});
    }
    progress_result(ctx, sum == expected);
}

void verify_rom(Context& ctx, std::FILE* file, MbcKind kind, int16_t rom_kb) {
    progress_phase(ctx, "verify", PhaseFile::CURRENT, rom_geometry(kind, rom_kb).bytes());
    print_chip_size(ctx);
    // A header whose ROM size is unknown (an empty or foreign file) leaves nothing to
    // compare: that is no match, whatever the cartridge holds.
    if (rom_geometry(kind, rom_kb).banks == 0) {
        verify_failed(ctx);
    }
    walk_rom(ctx, kind, rom_kb, {"Verify MBC bank %d\n", "Verify bank %d\n"}, [&] {
        const uint8_t c = ctx.bus.cart_read_byte(0);
        if (take_image_byte(ctx, file) != c) {
            verify_failed(ctx);
        }
    });
    ctx.console.print("\n\nverify ok !");
    progress_result(ctx, true);
}

}  // namespace vorpelt
