// SPDX-License-Identifier: MIT
#include "frontend/options.h"

#include <array>
#include <utility>

#include "cartinfo/analyze_header.h"
#include "cartinfo/code_tables.h"
#include "cartinfo/print_header.h"
#include "console/line_text.h"
#include "flash/driver/programming_driver.h"
#include "flash/erase.h"
#include "flash/nintendo/nintendo.h"
#include "frontend/decimal.h"
#include "run/input_file.h"
#include "run/output_file.h"
#include "run/progress_events.h"
#include "run/system_folder.h"
#include "transfer/dump.h"
#include "transfer/module64.h"
#include "transfer/rom_transfer.h"
#include "transfer/sram.h"

namespace vorpelt {
namespace {

// Every option with a file name overwrites file_name; a name without any '.' gets the
// option's extension (a dot in a folder name counts too), but for a device or an
// interface of the system's own folders (/dev/null, /dev/full), which is meant as named.
void take_file_name(Context& ctx, ArgCursor& args, const char* extension) {
    const char* name = args.take();
    ctx.run.file_name = name != nullptr ? name : "";
    if (ctx.run.file_name.find('.') == std::string::npos && !in_system_folder(ctx.run.file_name))
        ctx.run.file_name += extension;
}

uint8_t take_byte(ArgCursor& args, uint8_t fallback) {
    const char* text = args.take();
    return text != nullptr ? parse_decimal8(text) : fallback;
}

uint16_t take_word(ArgCursor& args) {
    const char* text = args.take();
    return parse_decimal16(text != nullptr ? text : "");
}

void analyze_cart(Context& ctx) {
    analyze_header(ctx, ctx.run.cart_header, HEADER_FROM_CART, nullptr);
}

InputFile open_analyzed_image(Context& ctx) {
    measure_file(ctx);
    InputFile file = open_input(ctx, ctx.run.file_name);
    analyze_header(ctx, ctx.run.cart_header, HEADER_FROM_FILE, file.get());
    return file;
}

MbcKind header_mbc(Context& ctx) {
    return rom_walk_kind(ctx.run.cart_header);
}
int16_t header_rom_kb(Context& ctx) {
    return rom_kb_of(ctx.run.cart_header.rom_size());
}
SaveKind header_save(Context& ctx) {
    return save_kind_of(ctx.run.cart_header.cart_type());
}
int16_t header_ram_kb(Context& ctx) {
    return transfer_ram_kb_of(ctx.run.cart_header.ram_size());
}

void option_a(Context& ctx, ArgCursor& args) {
    take_file_name(ctx, args, ".gb");
    // The bare ".gb" of a missing or empty name, or any other three-character name.
    if (ctx.run.file_name.size() == 3) {
        analyze_cart(ctx);
        return;
    }
    open_analyzed_image(ctx);
}

void option_b(Context& ctx, ArgCursor& args) {
    take_file_name(ctx, args, ".sav");
    OutputFile file(ctx, ctx.run.file_name);
    std::FILE* stream = file.stream();
    analyze_cart(ctx);
    // With nothing to back up the temporary image is dropped: no file is created or
    // changed.
    if (sram_backup(ctx, stream, header_save(ctx), header_ram_kb(ctx))) file.commit();
}

void option_c(Context& ctx, ArgCursor& args) {
    take_file_name(ctx, args, ".gb");
    OutputFile file(ctx, ctx.run.file_name);
    save_combined_module(ctx, file.stream());
    file.commit();
}

void option_d(Context& ctx, ArgCursor& args) {
    const uint8_t page = take_byte(args, 1);
    ctx.console.put((LineText() << "Base address : " << Hex{page * 256UL} << '\n').view());
    dump_page(ctx, page);
}

void option_e(Context& ctx, ArgCursor& args) {
    const uint8_t type = take_byte(args, 1);
    uint8_t result = 1;
    switch (type) {
        case 0:
        case 1:
            ctx.run.new_programming_mode = type;
            ctx.console.print(type == 0 ? "4MBit Module\n" : "16/32MBit Module\n");
            result = erase_flash_cart(ctx);
            break;
        case 2:
            ctx.console.print("32MBit Module\n");
            ctx.run.new_cart_mode = 1;
            result = nintendo_erase_chip(ctx);
            break;
        default:
            return;
    }
    if (result == 0) ctx.bus.bus_abort();
    ctx.run.flash_unfinished = false;
    progress_result(ctx, true);
}

void sram_from_file(Context& ctx, ArgCursor& args,
                    void (*operation)(Context&, std::FILE*, SaveKind, int16_t)) {
    take_file_name(ctx, args, ".sav");
    // A save that did not finish may have left the file half written: the user is told
    // before its bytes go into the cartridge.
    report_old_copies(ctx, ctx.run.file_name);
    InputFile file = open_input(ctx, ctx.run.file_name);
    analyze_cart(ctx);
    operation(ctx, file.get(), header_save(ctx), header_ram_kb(ctx));
}

void option_f(Context& ctx, ArgCursor& args) {
    sram_from_file(ctx, args, sram_compare);
}
void option_r(Context& ctx, ArgCursor& args) {
    sram_from_file(ctx, args, sram_restore);
}

void option_l(Context& ctx, ArgCursor& args) {
    ctx.bus.bus_open(take_word(args));
}

void program_current_file(Context& ctx) {
    InputFile file = open_analyzed_image(ctx);
    ctx.console.print("\n");
    program_from_file(ctx, file.get());
}

void option_p(Context& ctx, ArgCursor& args) {
    ctx.run.wait_count = static_cast<int16_t>(ctx.run.wait_count / 20);
    take_file_name(ctx, args, ".gb");
    program_current_file(ctx);
    ctx.run.flash_unfinished = false;
}

void option_n(Context& ctx, ArgCursor& args) {
    ctx.run.new_cart_mode = 1;
    option_p(ctx, args);
}

void option_m(Context& ctx, ArgCursor& args) {
    ctx.run.wait_count = static_cast<int16_t>(ctx.run.wait_count / 20);
    // The first image is the current file name: the start-up menu unless an earlier
    // option named another file.
    do {
        program_current_file(ctx);
        ctx.console.print("\n\n");
        take_file_name(ctx, args, ".gb");
        ++ctx.run.multicart_slot;
    } while (ctx.run.file_name.size() > 3 && ctx.run.multicart_slot < 4);
    ctx.run.flash_unfinished = false;
}

void option_o(Context& ctx, ArgCursor& args) {
    const uint8_t value = take_byte(args, 0);
    analyze_cart(ctx);
    sram_fill(ctx, header_save(ctx), header_ram_kb(ctx), value);
}

void option_s(Context& ctx, ArgCursor& args) {
    take_file_name(ctx, args, ".gb");
    OutputFile file(ctx, ctx.run.file_name);
    std::FILE* stream = file.stream();
    analyze_cart(ctx);
    save_rom(ctx, stream, header_mbc(ctx), header_rom_kb(ctx));
    file.commit();
}

void option_t(Context& ctx, ArgCursor&) {
    progress_phase(ctx, "line-test", PhaseFile::NONE);
    ctx.bus.bus_line_test();
}

void option_v(Context& ctx, ArgCursor& args) {
    take_file_name(ctx, args, ".gb");
    InputFile file = open_analyzed_image(ctx);
    ctx.console.print("\n");
    verify_rom(ctx, file.get(), header_mbc(ctx), header_rom_kb(ctx));
}

void option_w(Context& ctx, ArgCursor& args) {
    ctx.run.wait_count = static_cast<int16_t>(take_word(args));
}

constexpr std::array<std::pair<char, OptionHandler>, 16> option_table{{
    {'A', option_a},
    {'B', option_b},
    {'C', option_c},
    {'D', option_d},
    {'E', option_e},
    {'F', option_f},
    {'L', option_l},
    {'M', option_m},
    {'N', option_n},
    {'O', option_o},
    {'P', option_p},
    {'R', option_r},
    {'S', option_s},
    {'T', option_t},
    {'V', option_v},
    {'W', option_w},
}};

}  // namespace

OptionHandler option_handler(char letter) {
    for (const auto& [key, handler] : option_table) {
        if (key == letter) return handler;
    }
    return nullptr;
}

}  // namespace vorpelt
