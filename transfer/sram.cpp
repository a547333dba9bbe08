// SPDX-License-Identifier: MIT
#include "transfer/sram.h"

#include <vector>

#include "run/verify_failed.h"
#include "transfer/bank_walk.h"
#include "transfer/image_bytes.h"

namespace vorpelt {
namespace {

// The common start of the four operations: the RAM's geometry, or the message and false
// for a cartridge without battery RAM. A battery RAM of unknown size ends the run: none
// of the operations could do what it was asked.
bool battery_ram(Context& ctx, SaveKind kind, int16_t ram_kb, RamGeometry& geometry,
                 const char* phase, PhaseFile file) {
    const bool any = ram_geometry(kind, ram_kb, geometry);
    progress_phase(ctx, phase, file, any ? geometry.bytes() : 0);
    if (!any) {
        ctx.console.print("No RAM with battery\n");
        progress_result(ctx, false);
        return false;
    }
    if (ram_kb == UNKNOWN_RAM_KB) {
        ctx.console.print("Unknown RAM size\n");
        ctx.bus.bus_abort();
    }
    return true;
}

}  // namespace

bool sram_backup(Context& ctx, std::FILE* file, SaveKind kind, int16_t ram_kb) {
    RamGeometry geometry{};
    if (!battery_ram(ctx, kind, ram_kb, geometry, "backup", PhaseFile::CURRENT)) return false;
    walk_ram(ctx, kind, geometry, "Reading bank %d\n", [&] {
        if (putc_unlocked(ctx.bus.cart_read_byte(1), file) == EOF) {
            // The save stays protected on a cartridge that is left in the reader.
            ram_disable(ctx);
            image_write_failed(ctx);
        }
    });
    ram_disable(ctx);
    progress_done(ctx);
    return geometry.bytes() > 0;
}

void sram_restore(Context& ctx, std::FILE* file, SaveKind kind, int16_t ram_kb) {
    RamGeometry geometry{};
    if (!battery_ram(ctx, kind, ram_kb, geometry, "restore", PhaseFile::CURRENT)) return;
    // The whole image is taken before the first write, so a short file can never leave
    // the cartridge with half a save.
    std::vector<uint8_t> image(static_cast<std::size_t>(geometry.bytes()));
    if (!image.empty() && std::fread(image.data(), 1, image.size(), file) != image.size()) {
        ctx.console.print("Unexpected EOF\n");
        ctx.bus.bus_abort();
    }
    std::size_t next = 0;
    walk_ram(ctx, kind, geometry, "Writing bank %d\n",
             [&] { ctx.bus.cart_write_ram(image[next++]); });
    ram_disable(ctx);
    progress_done(ctx);
}

void sram_compare(Context& ctx, std::FILE* file, SaveKind kind, int16_t ram_kb) {
    RamGeometry geometry{};
    if (!battery_ram(ctx, kind, ram_kb, geometry, "compare", PhaseFile::CURRENT)) return;
    walk_ram(ctx, kind, geometry, "Verify RAM bank %d\n", [&] {
        const uint8_t c = ctx.bus.cart_read_byte(1);
        if (take_image_byte(ctx, file) != c) {
            verify_failed(ctx, ram_disable);
        }
    });
    // A header that gives the RAM no size leaves nothing compared: that is no match.
    if (geometry.bytes() == 0) {
        verify_failed(ctx, ram_disable);
    }
    ctx.console.print("\n\nverify ok !");
    ram_disable(ctx);
    progress_result(ctx, true);
}

void sram_fill(Context& ctx, SaveKind kind, int16_t ram_kb, uint8_t value) {
    RamGeometry geometry{};
    if (!battery_ram(ctx, kind, ram_kb, geometry, "fill", PhaseFile::NONE)) return;
    walk_ram(ctx, kind, geometry, "Writing bank %d\n", [&] { ctx.bus.cart_write_ram(value); });
    ram_disable(ctx);
    progress_done(ctx);
}

}  // namespace vorpelt
