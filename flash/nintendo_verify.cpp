// SPDX-License-Identifier: MIT
#include "flash/image_reader.h"
#include "flash/nintendo.h"
#include "flash/nintendo_steps.h"

namespace vorpelt {

using namespace nintendo;

// The chips clear their status after every write whatever happened, so only reading the
// array back shows that the image really is on the cartridge.
void nintendo_verify(Context& ctx, std::FILE* file, uint32_t length) {
    Bus& bus = ctx.bus;
    bool same = std::fseek(file, 0, SEEK_SET) == 0;
    ImageReader image(file);
    command(ctx, 0xFF);
    for (uint32_t offset = 0; same && offset < length; ++offset) {
        if ((offset & 0x3FFF) == 0) select_bank(ctx, offset >> 14);
        if ((offset & 0xFF) == 0) {
            bus.cart_set_addr_high(static_cast<uint8_t>(((offset >> 8) & 0x3F) | 0x40));
        }
        bus.cart_set_addr_low(static_cast<uint8_t>(offset & 0xFF));
        same = bus.cart_read_byte(0) == image.next();
    }
    if (!same) {
        ctx.console.print("\n\nverify failed !\n");
        bus.bus_abort();
    }
}

}  // namespace vorpelt
