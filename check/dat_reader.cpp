// SPDX-License-Identifier: MIT
#include "check/dat_reader.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstring>
#include <iterator>
#include <pugixml.hpp>

#include "check/input.h"

namespace vorpelt::check {
namespace {

// Without parse_doctype a document type is skipped unread, and entities beyond XML's own
// five and character references are left as they stand: nothing names another file.
constexpr unsigned PARSE_OPTIONS = pugi::parse_default;

struct Hash {
    const char* attribute;
    std::size_t digits;
    std::string DatRom::*field;
};

constexpr Hash HASHES[] = {
    {"crc", 8, &DatRom::crc32},
    {"md5", 32, &DatRom::md5},
    {"sha1", 40, &DatRom::sha1},
    {"sha256", 64, &DatRom::sha256},
};

class DatError {
  public:
    explicit DatError(std::string_view text) : text_(text) {}

    // "line N: what" for the place at offset in the text.
    std::string at(std::ptrdiff_t offset, const std::string& what) const {
        const auto size = static_cast<std::ptrdiff_t>(text_.size());
        const auto* const end = text_.begin() + std::clamp<std::ptrdiff_t>(offset, 0, size);
        const auto line = std::count(text_.begin(), end, '\n') + 1;
        return "line " + std::to_string(line) + ": " + what;
    }

  private:
    std::string_view text_;
};

bool parse_size(const char* text, uint64_t& size) {
    const char* end = text + std::strlen(text);
    const auto [rest, fault] = std::from_chars(text, end, size);
    return text != end && fault == std::errc() && rest == end;
}

// Lower-case hex of exactly digits digits; a CRC may also drop its leading zeros.
bool parse_hash(const char* text, const Hash& hash, std::string& value) {
    std::string digits(text);
    if (digits.empty() || digits.size() > hash.digits) return false;
    if (digits.size() < hash.digits && hash.field != &DatRom::crc32) return false;
    for (char& c : digits) {
        if (std::isxdigit(static_cast<unsigned char>(c)) == 0) return false;
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    value = std::string(hash.digits - digits.size(), '0') + digits;
    return true;
}

// One <rom>; false with what it lacks.
bool parse_rom(const pugi::xml_node& node, DatRom& rom, std::string& what) {
    const pugi::xml_attribute name = node.attribute("name");
    const pugi::xml_attribute size = node.attribute("size");
    if (name.empty() || *name.value() == '\0') {
        what = "rom without a name";
        return false;
    }
    rom.file_name = name.value();
    if (size.empty()) {
        what = "rom " + rom.file_name + " has no size";
        return false;
    }
    if (!parse_size(size.value(), rom.size)) {
        what = "rom " + rom.file_name + " has a size that is not a number: " + size.value();
        return false;
    }
    bool any = false;
    for (const Hash& hash : HASHES) {
        const pugi::xml_attribute value = node.attribute(hash.attribute);
        if (value.empty()) continue;
        if (!parse_hash(value.value(), hash, rom.*hash.field)) {
            what = "rom " + rom.file_name + " has a " + hash.attribute +
                   " that is not a hash: " + value.value();
            return false;
        }
        any = true;
    }
    if (!any) {
        what = "rom " + rom.file_name + " has no crc, md5, sha1 or sha256";
        return false;
    }
    rom.known_bad = std::strcmp(node.attribute("status").value(), "baddump") == 0;
    return true;
}

}  // namespace

bool parse_dat(std::string_view text, std::vector<DatRom>& roms, std::string& error) {
    const DatError place(text);
    pugi::xml_document doc;
    const pugi::xml_parse_result parsed =
        doc.load_buffer(text.data(), text.size(), PARSE_OPTIONS, pugi::encoding_auto);
    if (!parsed) {
        error = place.at(parsed.offset, std::string("not XML: ") + parsed.description());
        return false;
    }
    const pugi::xml_node root = doc.document_element();
    if (std::strcmp(root.name(), "datafile") != 0) {
        error = place.at(root.offset_debug(),
                         std::string("not a datafile: the document is <") + root.name() + ">");
        return false;
    }

    std::vector<DatRom> found;
    for (const pugi::xml_node& game : root.children()) {
        if (std::strcmp(game.name(), "game") != 0 && std::strcmp(game.name(), "machine") != 0) {
            continue;
        }
        const char* title = game.attribute("name").value();
        if (*title == '\0') {
            error =
                place.at(game.offset_debug(), std::string("<") + game.name() + "> without a name");
            return false;
        }
        for (const pugi::xml_node& node : game.children("rom")) {
            // A file nobody could dump has no hashes to compare against.
            if (std::strcmp(node.attribute("status").value(), "nodump") == 0) continue;
            DatRom rom;
            rom.game = title;
            std::string what;
            if (!parse_rom(node, rom, what)) {
                error = place.at(node.offset_debug(), what);
                return false;
            }
            found.push_back(std::move(rom));
        }
    }
    if (found.empty()) {
        error = place.at(root.offset_debug(), "the datafile lists no rom");
        return false;
    }
    roms.insert(roms.end(), std::make_move_iterator(found.begin()),
                std::make_move_iterator(found.end()));
    return true;
}

bool read_dat(const std::string& path, std::vector<DatRom>& roms, std::string& error) {
    const InputFile file = open_input(path, error);
    std::string text;
    if (!file || !read_all(file.get(), path, text, error)) {
        error = "DAT: " + error;
        return false;
    }
    if (!parse_dat(text, roms, error)) {
        error = "DAT " + path + ", " + error;
        return false;
    }
    return true;
}

}  // namespace vorpelt::check
