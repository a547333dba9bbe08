// SPDX-License-Identifier: MIT
#include "flash/own_flash.h"

#include <algorithm>

#include "flash/deadline.h"
#include "flash/erase.h"
#include "flash/jedec.h"
#include "run/mbc.h"
#include "run/progress_events.h"
#include "run/size_code.h"

namespace vorpelt {
namespace {

constexpr uint32_t BANK_SIZE = 16384;
constexpr uint32_t PAGE_SIZE = 256;
constexpr uint32_t BANKS_PER_BLOCK = 32;

// Where the byte being programmed sits: outer block, bank, Game Boy page and offset.
struct Place {
    uint8_t block;
    uint8_t bank;
    uint8_t page;
    uint8_t offset;
    uint16_t address() const { return static_cast<uint16_t>(page * 256 + offset); }
};

// The outer block that the WR command set restores after each byte: the multicartridge
// slot, else the block being written.
uint8_t restore_block(const Context& ctx, const Place& at) {
    return ctx.run.multicart_slot != 0 ? static_cast<uint8_t>(ctx.run.multicart_slot) : at.block;
}

void send_wr_program(Context& ctx, const Place& at, uint8_t data) {
    Bus& bus = ctx.bus;
    jedec::command_wr(bus, jedec::PROGRAM);
    bus.cart_write_byte(data, at.address());
    // The command cycles land in the mapper's registers too: put the bank back.
    bus.cart_write_byte(at.bank, mbc::ROM_BANK);
    if (ctx.run.new_cart_mode == 0) {
        mbc_enter_block(ctx, restore_block(ctx, at));
    }
    bus.cart_set_addr_high(at.page);
    bus.cart_set_addr_low(at.offset);
}

void send_audio_in_program(Context& ctx, const Place& at, uint8_t data) {
    Bus& bus = ctx.bus;
    bus.cart_write_byte(1, mbc::ROM_BANK);
    jedec::command_vin(bus, jedec::PROGRAM);
    bus.cart_write_byte(at.bank, mbc::ROM_BANK);
    bus.cart_set_addr_high(at.page);
    bus.cart_set_addr_low(at.offset);
    bus.cart_write_vin(data);
}

[[noreturn]] void byte_failed(Context& ctx, const Place& at, uint8_t data, uint8_t read) {
    Console& out = ctx.console;
    out.print("\b\b\bfailed !!!!\n");
    if (ctx.run.new_cart_mode == 0) out.print("MBC bank   : %d\n", int{restore_block(ctx, at)});
    out.print("bank       : %hx\n", static_cast<unsigned short>(at.bank));
    out.print("address    : %hx\n", static_cast<unsigned short>(at.address()));
    out.print("write byte : %hx\n", static_cast<unsigned short>(data));
    out.print("read byte  : %hx\n", static_cast<unsigned short>(read));
    ctx.bus.bus_abort();
}

// Data polling at the latched address: the byte reads back as written once the chip is
// done; bit 5 is the chip's own time-out, after which one more read decides.
void poll_byte(Context& ctx, const Place& at, uint8_t data) {
    Bus& bus = ctx.bus;
    uint8_t read = bus.cart_read_byte(0);
    if (read == data) return;
    Deadline deadline(ctx.clock, WRITE_LIMIT_MS);
    while ((read & 0x20) == 0 && !deadline.passed()) {
        read = bus.cart_read_byte(0);
        if (read == data) return;
    }
    read = bus.cart_read_byte(0);
    if (read == data) return;
    byte_failed(ctx, at, data, read);
}

void program_bank(Context& ctx, std::FILE* file, Place at, uint32_t pages) {
    const uint8_t first_page = at.bank == 0 ? 0x00 : 0x40;
    for (uint32_t page = first_page; page < first_page + pages; ++page) {
        at.page = static_cast<uint8_t>(page);
        for (uint32_t offset = 0; offset < PAGE_SIZE; ++offset) {
            at.offset = static_cast<uint8_t>(offset);
            const auto data = static_cast<uint8_t>(getc_unlocked(file));
            if (ctx.run.new_programming_mode == 1) {
                send_wr_program(ctx, at, data);
            } else {
                send_audio_in_program(ctx, at, data);
            }
            poll_byte(ctx, at, data);
        }
        progress_advance(ctx, PAGE_SIZE);
    }
}

}  // namespace

void program_own_flash(Context& ctx, std::FILE* file, FlashChipCode chip) {
    Bus& bus = ctx.bus;
    RunState& run = ctx.run;
    if (run.file_size_code > chip) {
        ctx.console.print("Flash ROM size too small !\n\n");
        bus.bus_abort();
    }
    if (run.multicart_slot == 0) {
        if (erase_flash_cart(ctx) == 0) bus.bus_abort();
    } else if (chip < 10) {
        ctx.console.print("Flash ROM size too small for \nmulticartridge programming !\n\n");
        bus.bus_abort();
    }

    const uint32_t bytes = chip_size_bits(run.file_size_code) >> 3;
    // An image below one bank (2, 4 or 8 KB) still goes into bank 0, as far as it reaches:
    // counting it as no bank at all would leave the chip erased and report it programmed.
    const uint32_t banks = std::max(bytes / BANK_SIZE, uint32_t{1});
    const uint32_t pages_per_bank = std::min(bytes, BANK_SIZE) / PAGE_SIZE;
    // A game of more than one block would be walked from block 0 on, over the start-up
    // image and the games before it.
    if (run.multicart_slot != 0 && run.new_cart_mode == 0 && banks > BANKS_PER_BLOCK) {
        ctx.console.print("File too large for \nmulticartridge programming !\n\n");
        bus.bus_abort();
    }
    const auto image_bytes =
        static_cast<long>(banks) * static_cast<long>(pages_per_bank * PAGE_SIZE);
    progress_phase(ctx, "program", PhaseFile::CURRENT, image_bytes);
    uint32_t blocks = 1;
    uint32_t banks_per_block = banks;
    if (run.new_cart_mode == 0) {
        mbc_enter_block(ctx, static_cast<uint8_t>(run.multicart_slot));
        if (banks > BANKS_PER_BLOCK) {
            blocks = banks / BANKS_PER_BLOCK;
            banks_per_block = BANKS_PER_BLOCK;
        }
    }

    for (uint32_t block = 0; block < blocks; ++block) {
        if (blocks > 1) {
            ctx.console.print("\nWriting MBC bank %d\n", static_cast<int>(block));
            mbc_enter_block(ctx, static_cast<uint8_t>(block));
        }
        ctx.console.print("\nWriting bank    ");
        for (uint32_t bank = 0; bank < banks_per_block; ++bank) {
            ctx.console.print("\b\b\b%3d", static_cast<int>(bank));
            if (bank != 0) bus.cart_write_byte(static_cast<uint8_t>(bank), mbc::ROM_BANK);
            progress_bank(ctx, static_cast<int>(block * banks_per_block + bank));
            program_bank(ctx, file,
                         Place{static_cast<uint8_t>(block), static_cast<uint8_t>(bank), 0, 0},
                         pages_per_bank);
        }
    }
    ctx.console.print("\b\b\b\bs finished !\n%lu bytes programmed !\n",
                      static_cast<unsigned long>(bytes));
    progress_result(ctx, true);
}

}  // namespace vorpelt
