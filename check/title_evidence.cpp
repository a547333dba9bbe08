// SPDX-License-Identifier: MIT
#include "check/title_evidence.h"

#include <algorithm>
#include <cctype>
#include <cstdint>

namespace vorpelt::check {
namespace {

// "A" or "F1" begins the names of many games: too short a title tells none apart, and
// naming a file after a game it is not is worse than naming none.
constexpr std::size_t MIN_TITLE_LETTERS = 3;
constexpr std::size_t COLOUR_TITLE_LENGTH = 15;
constexpr std::size_t CODED_TITLE_LENGTH = 11;

bool is_letter_or_digit(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) != 0;
}

char upper(char c) {
    return static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
}

bool is_colour_flag(uint8_t flag) {
    return flag == 0x80 || flag == 0xC0;
}

// A manufacturer code is four capitals or digits.
bool is_manufacturer_code(std::string_view text) {
    return text.size() == 4 && std::ranges::all_of(text, [](char c) {
               return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
           });
}

// The title's bytes within its field, up to a zero byte.
std::string title_bytes(const CartHeader& header, std::size_t field_length) {
    std::string title;
    for (std::size_t i = 0; i < field_length; ++i) {
        const char c = static_cast<char>(header.bytes[CartHeader::GAME_NAME + i]);
        if (c == '\0') break;
        title += c;
    }
    return title;
}

std::string folded(std::string_view text) {
    std::string letters;
    for (const char c : text) {
        if (is_letter_or_digit(c)) letters += upper(c);
    }
    return letters;
}

}  // namespace

TitleEvidence::TitleEvidence(const CartHeader& header) {
    const bool colour = is_colour_flag(header.bytes[CartHeader::CGB_FLAG]);
    const std::size_t field = colour ? COLOUR_TITLE_LENGTH : CartHeader::GAME_NAME_LENGTH;
    const std::string title = title_bytes(header, field);
    // A title padded with spaces to the field's end ended before it; folding drops the
    // spaces.
    const auto reading = [](std::string_view text, std::size_t length) {
        return Reading{folded(text), text.size() == length && text.back() != ' '};
    };
    readings_.push_back(reading(title, field));
    if (colour && title.size() == field &&
        is_manufacturer_code(std::string_view(title).substr(CODED_TITLE_LENGTH))) {
        readings_.push_back(
            reading(std::string_view(title).substr(0, CODED_TITLE_LENGTH), CODED_TITLE_LENGTH));
    }
}

bool TitleEvidence::matches(std::string_view database_title) const {
    const std::string_view name = database_title.substr(0, database_title.find_first_of("(["));
    return std::ranges::any_of(readings_, [&](const Reading& title) {
        if (title.letters.size() < MIN_TITLE_LETTERS) return false;
        std::size_t at = 0;
        for (const char letter : title.letters) {
            while (at < name.size() && !is_letter_or_digit(name[at]))
                ++at;
            if (at == name.size() || upper(name[at]) != letter) return false;
            ++at;
        }
        const bool word_ends = at == name.size() || !is_letter_or_digit(name[at]);
        return word_ends || title.cut_by_field;
    });
}

}  // namespace vorpelt::check
