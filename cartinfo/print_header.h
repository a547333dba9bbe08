// SPDX-License-Identifier: MIT
// The analysis of a header's 80 bytes, whatever they were read from: the values it shows
// and the lines it prints, so that every program that shows a header shows it alike.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "cartinfo/code_tables.h"
#include "console/console.h"
#include "run/cart_header.h"

namespace vorpelt {

// The title up to its first zero byte, at most 16 characters (the colour flag included).
std::string_view game_title(const CartHeader& header);

// The two licensee characters, first in the high byte: the new code when the old one is
// 0x33, else the old code's two hex digits.
uint16_t licensee_code_of(const CartHeader& header);

// The continuation lines' texts (without the label), nullptr where the header has none.
const char* cgb_text(const CartHeader& header);
const char* sgb_text(const CartHeader& header);
const char* destination_text(const CartHeader& header);
// The complement sum over 0x0134-0x014C that the boot ROM checks against 0x014D.
uint8_t header_checksum_of(const CartHeader& header);
// Bytes 0x0104-0x0133 are the logo the boot ROM insists on.
bool logo_is_nintendo(const CartHeader& header);
// How many of those bytes are not the logo's: a few is the mark of a dirty contact.
std::size_t logo_bytes_differing(const CartHeader& header);
// The name the analysis gives a type code, the codes above the tables included.
const char* cart_type_name(uint8_t code);
// How the ROM of the header's cartridge is walked: its type's bank controller, or the
// board's own walk where the analysis rewrote a code it names.
MbcKind rom_walk_kind(const CartHeader& header);

// The global checksum the header holds (0x014E high, 0x014F low).
uint16_t global_checksum_of(const CartHeader& header);

// Prints the lines from "Game name" to "RAM size". An MBC3 type's clock line is
// clock_line's to print, between the type and the ROM size; an empty one prints none.
// The codes above the tables are rewritten to the type they work as.
void print_header(Console& console, CartHeader& header, const std::function<void()>& clock_line);

}  // namespace vorpelt
