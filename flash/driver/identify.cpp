// SPDX-License-Identifier: MIT
#include "flash/driver/identify.h"

#include "flash/flash_address.h"
#include "flash/jedec.h"
#include "flash/nintendo/nintendo.h"
#include "run/mbc.h"
#include "run/progress_events.h"

namespace vorpelt {
namespace {

enum IdPath : uint8_t { ID_AUDIO_IN = 0, ID_WR = 1, ID_OTHER = 2 };

struct IdAnswer {
    uint8_t maker;
    uint8_t device;
};

// The Nintendo probe reads an Intel chip's device code at its own offset: Intel is one of
// that probe's makers.
static_assert(probe_accepts(PROBE_NINTENDO, NINTENDO_INTEL));

IdAnswer probe_audio_in(Context& ctx) {
    Bus& bus = ctx.bus;
    // Bank 1 in the upper window makes Game Boy 0x5555 and 0x2AAA the chip's own offsets.
    bus.cart_write_byte(0x01, mbc::ROM_BANK);
    jedec::command_vin(bus, jedec::AUTOSELECT);
    IdAnswer answer{};
    flash_set_address(ctx, 0);
    answer.maker = flash_read(ctx);
    flash_set_address(ctx, 1);
    answer.device = flash_read(ctx);
    return answer;
}

IdAnswer probe_wr(Context& ctx) {
    Bus& bus = ctx.bus;
    mbc_reset(ctx);
    jedec::command_wr(bus, jedec::AUTOSELECT);
    IdAnswer answer{};
    jedec::latch(bus, 0x0000);
    answer.maker = flash_read(ctx);
    bus.cart_set_addr_low(0x01);
    answer.device = flash_read(ctx);
    return answer;
}

IdAnswer probe_nintendo(Context& ctx) {
    IdAnswer answer{};
    answer.maker = nintendo_probe_maker(ctx);
    // Intel's chips give the device code at offset 2 (A0 is ignored for identifiers).
    flash_set_address(ctx, answer.maker == NINTENDO_INTEL ? 2 : 1);
    answer.device = flash_read(ctx);
    nintendo_read_array(ctx);
    return answer;
}

// Macronix commands go to chip offsets 0xAAAA (bank 2) and 0x5554 (bank 1).
constexpr uint16_t MACRONIX_UNLOCK_1 = 0x6AAA;
constexpr uint16_t MACRONIX_UNLOCK_2 = 0x5554;
static_assert(2 * 0x4000 + (MACRONIX_UNLOCK_1 - 0x4000) == 0xAAAA &&
              1 * 0x4000 + (MACRONIX_UNLOCK_2 - 0x4000) == 0x5554);

void macronix_cycle(Bus& bus, uint8_t bank, uint16_t address, uint8_t value) {
    bus.cart_write_byte(bank, mbc::ROM_BANK_LOW);
    jedec::vin_at(bus, address, value);
}

IdAnswer probe_macronix(Context& ctx) {
    Bus& bus = ctx.bus;
    mbc_reset(ctx);
    bus.cart_write_byte(0x00, mbc::ROM_BANK_HIGH);
    macronix_cycle(bus, 0x02, MACRONIX_UNLOCK_1, jedec::UNLOCK_1);
    bus.cart_write_byte(0x00, mbc::ROM_BANK_HIGH);
    macronix_cycle(bus, 0x01, MACRONIX_UNLOCK_2, jedec::UNLOCK_2);
    bus.cart_write_byte(0x00, mbc::ROM_BANK_HIGH);
    macronix_cycle(bus, 0x02, MACRONIX_UNLOCK_1, jedec::AUTOSELECT);
    IdAnswer answer{};
    flash_set_address(ctx, 0);
    answer.maker = flash_read(ctx);
    bus.cart_set_addr_low(0x02);
    answer.device = flash_read(ctx);
    macronix_cycle(bus, 0x02, MACRONIX_UNLOCK_1, jedec::UNLOCK_1);
    macronix_cycle(bus, 0x01, MACRONIX_UNLOCK_2, jedec::UNLOCK_2);
    macronix_cycle(bus, 0x02, MACRONIX_UNLOCK_1, jedec::READ_RESET);
    return answer;
}

// Runs the probes in order until one is accepted; no answer at all ends the run.
IdPath find_chip(Context& ctx, IdAnswer& answer) {
    answer = probe_audio_in(ctx);
    if (probe_accepts(PROBE_AUDIO_IN, answer.maker)) return ID_AUDIO_IN;
    answer = probe_wr(ctx);
    if (probe_accepts(PROBE_WR, answer.maker)) return ID_WR;
    answer = probe_nintendo(ctx);
    if (probe_accepts(PROBE_NINTENDO, answer.maker)) return ID_OTHER;
    answer = probe_macronix(ctx);
    if (!probe_accepts(PROBE_MACRONIX, answer.maker)) {
        ctx.console.print("\nManufacturer (%hX) not supported !\n",
                          static_cast<unsigned short>(answer.maker));
        ctx.bus.bus_abort();
    }
    return ID_OTHER;
}

}  // namespace

FlashChipCode identify_flash(Context& ctx) {
    progress_phase(ctx, "identify", PhaseFile::NONE);
    IdAnswer answer{};
    const IdPath path = find_chip(ctx, answer);
    const char* maker = find_flash_maker(answer.maker);
    ctx.console.print("Manufacturer  : %s", maker);

    ctx.console.print("DeviceType    : ");
    // A chip that answered only on WR never sees an audio-in command: from here on it is
    // driven on WR, whether or not its name has a second text to say so.
    if (path == ID_WR) ctx.run.new_programming_mode = 1;
    const FlashChip* device = find_flash_device(answer.device);
    const bool wr_name = device != nullptr && path == ID_WR && device->name_wr != nullptr;
    const char* device_name = device == nullptr ? "unknown\n\n"
                              : wr_name         ? device->name_wr
                                                : device->name;
    ctx.console.print("%s", device_name);
    if (ProgressChannel* progress = ctx.console.progress()) {
        progress->chip(maker, device_name, answer.maker, answer.device);
    }
    if (device != nullptr && !device->supported) {
        ctx.console.print("Not supported by Vorpelt !\n");
        ctx.bus.bus_abort();
    }
    const FlashChipCode code = device != nullptr ? device->chip_code : 0;

    // The Nintendo and Macronix probes have left their chips in read mode already.
    if (path != ID_OTHER) {
        if (ctx.run.new_programming_mode == 1) {
            ctx.bus.cart_write_byte(jedec::READ_RESET, 0x0000);
        } else {
            flash_set_address(ctx, 0);
            ctx.bus.cart_write_vin(jedec::READ_RESET);
        }
    }
    return code;
}

}  // namespace vorpelt
