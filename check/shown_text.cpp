// SPDX-License-Identifier: MIT
#include "check/shown_text.h"

#include <cstdint>

namespace vorpelt::check {
namespace {

// The length of the well-formed UTF-8 character at the start of text and its value; 0
// for a byte that begins none (overlong forms and surrogates included).
std::size_t utf8_length(std::string_view text, char32_t& value) {
    const auto byte = [&](std::size_t i) { return static_cast<uint8_t>(text[i]); };
    const uint8_t first = byte(0);
    std::size_t length = 0;
    char32_t least = 0;
    if (first >= 0xC2 && first <= 0xDF) {
        length = 2;
        value = first & 0x1FU;
        least = 0x80;
    } else if (first >= 0xE0 && first <= 0xEF) {
        length = 3;
        value = first & 0x0FU;
        least = 0x800;
    } else if (first >= 0xF0 && first <= 0xF4) {
        length = 4;
        value = first & 0x07U;
        least = 0x10000;
    } else {
        return 0;
    }
    if (text.size() < length) return 0;
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(i) & 0xC0U) != 0x80) return 0;
        value = (value << 6) | (byte(i) & 0x3FU);
    }
    if (value < least || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return 0;
    return length;
}

bool is_control(char32_t c) {
    return c < 0x20 || (c >= 0x7F && c <= 0x9F);
}

void append_utf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// Calls character(value, bytes) for each UTF-8 character and each byte outside one.
template <class Each>
void each_character(std::string_view text, Each character) {
    for (std::size_t at = 0; at < text.size();) {
        char32_t value = 0;
        std::size_t length = utf8_length(text.substr(at), value);
        if (length == 0) {
            value = static_cast<uint8_t>(text[at]);
            length = 1;
        }
        character(value, text.substr(at, length));
        at += length;
    }
}

}  // namespace

std::string shown(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    each_character(text, [&](char32_t value, std::string_view bytes) {
        if (is_control(value)) {
            out += '?';
        } else {
            out += bytes;
        }
    });
    return out;
}

std::string json_text(std::string_view text) {
    std::string out;
    each_character(text, [&](char32_t value, std::string_view) { append_utf8(out, value); });
    return out;
}

std::string json_bytes(std::string_view bytes) {
    std::string out;
    for (const char c : bytes)
        append_utf8(out, static_cast<uint8_t>(c));
    return out;
}

}  // namespace vorpelt::check
