// SPDX-License-Identifier: MIT
#include "cartinfo/header_event.h"

#include <cstdio>
#include <nlohmann/json.hpp>
#include <string>

#include "cartinfo/code_tables.h"
#include "cartinfo/licensees.h"
#include "cartinfo/print_header.h"
#include "run/size_code.h"

namespace vorpelt {
namespace {

std::string text_or_empty(const char* text) {
    return text != nullptr ? text : "";
}

std::string logo_hex(const CartHeader& header) {
    std::string hex;
    for (std::size_t i = 0; i < CartHeader::LOGO_LENGTH; ++i) {
        char digits[3];
        std::snprintf(digits, sizeof digits, "%02x", header.bytes[CartHeader::LOGO + i]);
        hex += digits;
    }
    return hex;
}

}  // namespace

void send_header_event(Context& ctx, ProgressChannel& progress, const CartHeader& header,
                       uint16_t mode, const std::optional<ClockReading>& clock) {
    const auto& b = header.bytes;
    const uint8_t type = header.cart_type();
    // What the RAM size line shows, and the bytes a backup of it holds.
    const bool mbc2 = save_kind_of(ctx.run.cart_header.cart_type()) == SAVE_MBC2;
    const uint16_t licensee = licensee_code_of(header);
    const char licensee_chars[3] = {static_cast<char>(licensee >> 8),
                                    static_cast<char>(licensee & 0xFF), '\0'};
    nlohmann::ordered_json event{
        {"event", "header"},
        {"source", mode == HEADER_FROM_FILE ? "file" : "cartridge"},
        {"title", game_title(header)},
        {"licensee", licensee_text(licensee)},
        {"licensee_code", licensee_chars},
        {"cgb", text_or_empty(cgb_text(header))},
        {"cgb_flag", b[CartHeader::CGB_FLAG]},
        {"sgb", sgb_text(header) != nullptr},
        {"destination", text_or_empty(destination_text(header))},
        {"dest_code", b[CartHeader::DEST_CODE]},
        {"type_code", type},
        {"type", cart_type_name(type)},
        {"rom_code", header.rom_size()},
        {"rom_bytes", long{rom_kb_of(header.rom_size())} * 1024},
        {"ram_code", header.ram_size()},
        {"ram", mbc2 ? "512*4 Bit" : std::to_string(ram_kb_of(header.ram_size())) + " kB"},
        {"ram_bytes", mbc2 ? 512L : long{ram_kb_of(header.ram_size())} * 1024},
        {"logo", logo_hex(header)},
        {"logo_ok", logo_is_nintendo(header)},
        {"header_checksum", b[CartHeader::HEADER_CHECKSUM]},
        {"header_checksum_ok", header_checksum_of(header) == b[CartHeader::HEADER_CHECKSUM]},
        {"global_checksum", global_checksum_of(header)},
        // The analysis reads the header only; a ROM save reports the sum it made.
        {"global_checksum_ok", nullptr},
        {"clock", nullptr},
    };
    if (mode == HEADER_FROM_FILE) {
        event["file"] = ctx.run.file_name;
        event["chip_bytes"] = chip_size_bits(ctx.run.file_size_code) >> 3;
    }
    if (clock) {
        event["clock"] = {{"hours", clock->hours},
                          {"minutes", clock->minutes},
                          {"seconds", clock->seconds},
                          {"day", clock->day}};
    }
    progress.send(event);
}

}  // namespace vorpelt
