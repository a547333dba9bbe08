// SPDX-License-Identifier: MIT
#include "check/dat_reader.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <iterator>
#include <pugixml.hpp>

#include "check/archive.h"
#include "check/case_aside.h"
#include "check/dat_clrmamepro.h"
#include "check/dat_fields.h"
#include "check/input.h"

namespace vorpelt::check {
namespace {

// Without parse_doctype a document type is skipped unread, and entities beyond XML's own
// five and character references are left as they stand: nothing names another file.
constexpr unsigned PARSE_OPTIONS = pugi::parse_default;

constexpr const char* FORMS =
    "neither a Logiqx XML datafile (<datafile>) nor a ClrMamePro DAT (clrmamepro ( ... )), "
    "the forms it reads";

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
    for (const DatHash& hash : DAT_HASHES) {
        const pugi::xml_attribute value = node.attribute(hash.key);
        if (value.empty()) continue;
        if (!parse_hash(value.value(), hash, rom.*hash.field)) {
            what = "rom " + rom.file_name + " has a " + hash.key +
                   " that is not a hash: " + value.value();
            return false;
        }
    }
    rom.known_bad = std::strcmp(node.attribute("status").value(), "baddump") == 0;
    return complete_rom(rom, what);
}

std::shared_ptr<const DatSource> xml_source(const pugi::xml_node& root, const std::string& origin) {
    const pugi::xml_node header = root.child("header");
    DatSource source{header.child_value("name"), header.child_value("version")};
    if (source.name.empty()) source.name = origin;
    return std::make_shared<const DatSource>(std::move(source));
}

// The lines of a text, for the place of an error: taken before an in-place parse
// changes the text, in a fraction of its size.
class Lines {
  public:
    explicit Lines(std::string_view text) {
        for (std::size_t at = text.find('\n'); at != std::string_view::npos;
             at = text.find('\n', at + 1))
            ends_.push_back(at);
    }

    std::string at(std::ptrdiff_t offset, const std::string& what) const {
        const auto line =
            std::upper_bound(ends_.begin(), ends_.end(),
                             static_cast<std::size_t>(std::max<std::ptrdiff_t>(offset, 0))) -
            ends_.begin() + 1;
        return "line " + std::to_string(line) + ": " + what;
    }

  private:
    std::vector<std::size_t> ends_;
};

// How many <rom elements the text may hold, so that they are kept without spare room.
std::size_t rom_elements(std::string_view text) {
    std::size_t count = 0;
    for (std::size_t at = text.find("<rom"); at != std::string_view::npos;
         at = text.find("<rom", at + 4))
        ++count;
    return count;
}

// writable, where given, is text's own bytes, which the parse may change: the document
// is then made in them, not in a copy.
bool parse_xml(std::string_view text, char* writable, const std::string& origin,
               std::vector<DatRom>& found, std::string& error) {
    const Lines lines(text);
    pugi::xml_document doc;
    const pugi::xml_parse_result parsed =
        writable != nullptr
            ? doc.load_buffer_inplace(writable, text.size(), PARSE_OPTIONS, pugi::encoding_auto)
            : doc.load_buffer(text.data(), text.size(), PARSE_OPTIONS, pugi::encoding_auto);
    if (!parsed) {
        error = lines.at(parsed.offset, std::string("not XML: ") + parsed.description());
        return false;
    }
    const pugi::xml_node root = doc.document_element();
    if (std::strcmp(root.name(), "datafile") != 0) {
        error = lines.at(root.offset_debug(),
                         std::string("not a datafile: the document is <") + root.name() + ">");
        return false;
    }
    const std::shared_ptr<const DatSource> source = xml_source(root, origin);
    found.reserve(rom_elements(text));
    for (const pugi::xml_node& game : root.children()) {
        if (std::strcmp(game.name(), "game") != 0 && std::strcmp(game.name(), "machine") != 0) {
            continue;
        }
        const char* title = game.attribute("name").value();
        if (*title == '\0') {
            error =
                lines.at(game.offset_debug(), std::string("<") + game.name() + "> without a name");
            return false;
        }
        for (const pugi::xml_node& node : game.children("rom")) {
            // A file nobody could dump has no hashes to compare against.
            if (std::strcmp(node.attribute("status").value(), "nodump") == 0) continue;
            DatRom rom;
            rom.game = title;
            rom.source = source;
            std::string what;
            if (!parse_rom(node, rom, what)) {
                error = lines.at(node.offset_debug(), what);
                return false;
            }
            found.push_back(std::move(rom));
        }
    }
    if (found.empty()) {
        error = lines.at(root.offset_debug(), "the datafile lists no rom");
        return false;
    }
    return true;
}

// The first character that is not a byte order mark or blank.
std::size_t content_start(std::string_view text) {
    std::size_t at = text.starts_with("\xEF\xBB\xBF") ? 3 : 0;
    while (at < text.size() && std::isspace(static_cast<unsigned char>(text[at])) != 0)
        ++at;
    return at;
}

bool is_dat_member(const std::string& name) {
    return has_suffix(name, {".dat", ".xml"});
}

// Appends from to to, moving the whole of it where to is empty.
void append(std::vector<DatRom>& to, std::vector<DatRom>& from) {
    if (to.empty()) {
        to = std::move(from);
        return;
    }
    to.insert(to.end(), std::make_move_iterator(from.begin()), std::make_move_iterator(from.end()));
}

bool parse_any(std::string_view text, char* writable, const std::string& origin,
               std::vector<DatRom>& roms, std::string& error) {
    const std::size_t start = content_start(text);
    std::vector<DatRom> found;
    bool parsed = false;
    // An XML document may also begin with a UTF-16 or UTF-32 mark, which pugixml reads.
    if ((start < text.size() && text[start] == '<') || text.starts_with("\xFF\xFE") ||
        text.starts_with("\xFE\xFF")) {
        parsed = parse_xml(text, writable, origin, found, error);
    } else if (looks_like_clrmamepro(text.substr(start))) {
        parsed = parse_clrmamepro(text, origin, found, error);
    } else {
        error = FORMS;
    }
    if (!parsed) return false;
    append(roms, found);
    return true;
}

// A text read for this parse only: the document is made in its own bytes.
bool parse_read(std::string& text, const std::string& origin, std::vector<DatRom>& roms,
                std::string& error) {
    return parse_any(text, text.data(), origin, roms, error);
}

}  // namespace

bool parse_dat(std::string_view text, const std::string& origin, std::vector<DatRom>& roms,
               std::string& error) {
    return parse_any(text, nullptr, origin, roms, error);
}

namespace {

// The databases of an archive, each whole or none of it, into found; fault says why not.
class ArchivedDats {
  public:
    ArchivedDats(const std::string& path, DatTotal& total, std::vector<DatRom>& found)
        : path_(path), total_(total), found_(found) {}

    void take(Member& member) {
        if (!fault.empty()) return;
        any = true;
        const std::string name = path_ + ":" + member.name;
        if (!member.error.empty()) {
            fault = "DAT: " + member.error;
        } else if (total_.take(member.bytes.size(), name, fault) &&
                   !parse_read(member.bytes, base_name(member.name), found_, fault)) {
            fault = "DAT " + name + ", " + fault;
        }
    }

    std::string fault;
    bool any = false;

  private:
    const std::string& path_;
    DatTotal& total_;
    std::vector<DatRom>& found_;
};

// The end of a read: what it found goes into roms, or error says why nothing does.
bool finish_dats(const std::string& path, bool read, bool archive, const ArchivedDats& dats,
                 std::vector<DatRom>& found, std::vector<DatRom>& roms, std::string& error) {
    if (!read) {
        error = "DAT: " + error;
        return false;
    }
    if (!dats.fault.empty()) {
        error = dats.fault;
        return false;
    }
    if (archive && !dats.any) {
        error = "DAT " + path + " holds no .dat or .xml file";
        return false;
    }
    append(roms, found);
    return true;
}

}  // namespace

bool read_dat_bytes(std::string_view bytes, const std::string& path, std::vector<DatRom>& roms,
                    std::string& error) {
    if (!is_archive(bytes)) {
        if (parse_dat(bytes, base_name(path), roms, error)) return true;
        error = "DAT " + path + ", " + error;
        return false;
    }
    std::vector<DatRom> found;
    DatTotal total;
    ArchivedDats dats(path, total, found);
    const bool read = read_archive(
        bytes, path, DAT_LIMIT, is_dat_member, [&](Member& member) { dats.take(member); }, error);
    return finish_dats(path, read, true, dats, found, roms, error);
}

bool DatTotal::take(std::size_t bytes, const std::string& name, std::string& error) {
    read_ += bytes;
    if (read_ <= DATS_TOTAL_LIMIT) return true;
    error = "DAT " + name + ": the databases of one run may hold " + megabytes(DATS_TOTAL_LIMIT) +
            " together, and these hold more";
    return false;
}

bool read_dat(const std::string& path, DatTotal& total, std::vector<DatRom>& roms,
              std::string& error) {
    std::vector<DatRom> found;
    ArchivedDats dats(path, total, found);
    bool archive = false;
    const bool read = read_input(
        path, DAT_LIMIT, DAT_LIMIT, is_dat_member,
        [&](std::string& bytes) {
            if (total.take(bytes.size(), path, dats.fault) &&
                !parse_read(bytes, base_name(path), found, dats.fault)) {
                dats.fault = "DAT " + path + ", " + dats.fault;
            }
        },
        [&](Member& member) { dats.take(member); }, archive, error);
    return finish_dats(path, read, archive, dats, found, roms, error);
}

}  // namespace vorpelt::check
