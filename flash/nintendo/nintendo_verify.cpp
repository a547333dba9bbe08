// SPDX-License-Identifier: MIT
#include "flash/image_reader.h"
#include "flash/nintendo/nintendo.h"
#include "flash/nintendo/nintendo_steps.h"
#include "run/progress_events.h"
#include "run/verify_failed.h"

namespace vorpelt {

using namespace nintendo;

// The chips clear their status after every write whatever happened, so only reading the
// array back shows that the image really is on the cartridge.
void nintendo_verify(Context& ctx, std::FILE* file, uint32_t length) {
    Bus& bus = ctx.bus;
    bool same = std::fseek(file, 0, SEEK_SET) == 0;
    ImageReader image(file);
    command(ctx, READ_ARRAY);
    progress_phase(ctx, "verify", PhaseFile::CURRENT, length);
    ProgressChannel* progress = ctx.console.progress();
    for (uint32_t offset = 0; same && offset < length; ++offset) {
        if ((offset & 0x3FFF) == 0) {
            select_bank(ctx, offset >> 14);
            if (progress != nullptr) progress->bank(static_cast<int>(offset >> 14));
        }
        if ((offset & 0xFF) == 0) {
            bus.cart_set_addr_high(static_cast<uint8_t>(((offset >> 8) & 0x3F) | 0x40));
        }
        bus.cart_set_addr_low(static_cast<uint8_t>(offset & 0xFF));
        same = bus.cart_read_byte(0) == image.next();
        if (progress != nullptr && ((offset & 0xFF) == 0xFF || offset + 1 == length)) {
            progress->advance((offset & 0xFF) + 1);
        }
    }
    if (!same) verify_failed(ctx);
}

}  // namespace vorpelt
