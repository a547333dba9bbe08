// SPDX-License-Identifier: MIT
#include "check/dat_reader.h"

#include <algorithm>
#include <array>

#include "check/archive.h"
#include "check/case_aside.h"
#include "check/dat_clrmamepro.h"
#include "check/dat_fields.h"
#include "check/dat_stream.h"
#include "check/dat_xml.h"
#include "check/input.h"

namespace vorpelt::check {
namespace {

constexpr const char* FORMS =
    "neither a Logiqx XML datafile (<datafile>) nor a ClrMamePro DAT (clrmamepro ( ... )), "
    "the forms it reads";

// Enough of the text to tell its form: the first word after the blanks, and its '('.
constexpr std::size_t FORM_HEAD = 4096;

// Where the first character that is not blank is, in a head of the text long enough to
// hold it and what follows it.
std::size_t form_start(TextStream& text, std::string_view& head) {
    std::size_t size = FORM_HEAD;
    head = text.head(size);
    std::size_t start = content_start(head);
    while (start == head.size() && head.size() == size) {
        size *= 2;
        head = text.head(size);
        start = content_start(head);
    }
    head = text.head(start + FORM_HEAD);
    return start;
}

// Either form; a refused text leaves roms as they were.
bool parse_any(TextStream& text, const std::string& origin, DatRoms& roms, std::string& error) {
    const DatRoms::Mark mark = roms.mark();
    std::string_view head;
    const std::size_t start = form_start(text, head);
    bool parsed = false;
    // An XML document may also begin with a UTF-16 mark, which expat reads.
    if ((start < head.size() && head[start] == '<') || utf16_mark(head)) {
        parsed = parse_xml(text, origin, roms, error);
    } else if (looks_like_clrmamepro(head.substr(start))) {
        parsed = parse_clrmamepro(text, origin, roms, error);
    } else {
        error = FORMS;
    }
    // The end of a text may be where it could no longer be read.
    parsed = parsed && text.fault().empty();
    if (!parsed) roms.back_to(mark);
    return parsed;
}

// A text's refusal: a fault in reading it, else in what it says.
std::string refusal(const TextStream& text, const std::string& name, const std::string& error) {
    return !text.fault().empty() ? "DAT: " + text.fault() : "DAT " + name + ", " + error;
}

bool is_dat_member(const std::string& name) {
    return has_suffix(name, {".dat", ".xml"});
}

// Each rom of from as a DatRom of its own, after those of to.
void unpack(const DatRoms& from, std::vector<DatRom>& to) {
    for (std::size_t i = 0; i < from.size(); ++i)
        to.push_back(from[i]);
}

}  // namespace

bool parse_dat(std::string_view text, const std::string& origin, DatRoms& roms,
               std::string& error) {
    TextStream stream(whole(text));
    return parse_any(stream, origin, roms, error);
}

bool parse_dat(std::string_view text, const std::string& origin, std::vector<DatRom>& roms,
               std::string& error) {
    DatRoms found;
    if (!parse_dat(text, origin, found, error)) return false;
    unpack(found, roms);
    return true;
}

namespace {

// The databases of an archive, each whole or none of it, into roms; fault says why not.
class ArchivedDats {
  public:
    ArchivedDats(const std::string& path, DatTotal& total, DatRoms& roms)
        : path_(path), total_(total), roms_(roms) {}

    // A member handed in pieces, counted with the run's other databases as they come.
    void take(Member& member) {
        if (!fault.empty()) return;
        any = true;
        const std::string name = path_ + ":" + member.name;
        std::string beyond;  // the run's bound, passed
        TextStream text([&](std::string_view& piece, std::string& error) {
            if (!member.pieces(piece, error)) return false;
            if (total_.take(piece.size(), name, beyond)) return true;
            error = beyond;
            return false;
        });
        if (parse_any(text, base_name(member.name), roms_, fault)) return;
        fault = !beyond.empty() ? beyond : refusal(text, name, fault);
    }

    std::string fault;
    bool any = false;

  private:
    const std::string& path_;
    DatTotal& total_;
    DatRoms& roms_;
};

// The end of an archive's read: error says why nothing of it is kept.
bool finish_dats(const std::string& path, bool read, const ArchivedDats& dats, std::string& error) {
    if (!read) {
        error = "DAT: " + error;
        return false;
    }
    if (!dats.fault.empty()) {
        error = dats.fault;
        return false;
    }
    if (!dats.any) {
        error = "DAT " + path + " holds no .dat or .xml file";
        return false;
    }
    return true;
}

// A database that is no archive, parsed as it is read. A regular file is measured and
// counted first; a pipe as it comes, and to its end even once refused, so that it is
// refused for what it holds whole as a file is (and its writer never finds it closed).
bool read_plain(Input& input, const std::string& path, DatTotal& total, DatRoms& roms,
                std::string& error) {
    const std::string too_large =
        "cannot read " + path + ": it holds more than " + megabytes(DAT_LIMIT);
    const bool pipe = !input.regular();
    if (!pipe && input.size() > DAT_LIMIT) {
        error = "DAT: " + too_large;
        return false;
    }
    if (!pipe && !total.take(static_cast<std::size_t>(input.size()), path, error)) return false;
    std::array<char, 64 * 1024> buffer{};
    std::string unread;  // why it was not read to its end
    std::string beyond;  // the run's bound, passed
    const Pieces pieces = [&](std::string_view& piece, std::string& fault) {
        piece = {};
        if (!unread.empty()) return false;
        const ssize_t got = input.read_some(buffer.data(), buffer.size(), unread);
        // A file that grows while it is read is held to the same bound.
        if (got > 0 && input.taken() > DAT_LIMIT) unread = too_large;
        if (!unread.empty()) {
            fault = unread;
            return false;
        }
        piece = std::string_view(buffer.data(), static_cast<std::size_t>(got));
        if (pipe && beyond.empty() && !total.take(piece.size(), path, beyond)) {
            fault = beyond;
            return false;
        }
        return true;
    };
    TextStream text(pieces);
    const bool parsed = parse_any(text, base_name(path), roms, error);
    std::string_view rest;
    std::string ignored;
    while (pipe && pieces(rest, ignored) && !rest.empty()) {
    }
    if (!unread.empty()) {
        error = "DAT: " + unread;
    } else if (!beyond.empty()) {
        error = beyond;
    } else if (!parsed) {
        error = "DAT " + path + ", " + error;
    }
    return unread.empty() && beyond.empty() && parsed;
}

}  // namespace

bool read_dat_bytes(std::string_view bytes, const std::string& path, std::vector<DatRom>& roms,
                    std::string& error) {
    DatRoms found;
    if (!is_archive(bytes)) {
        if (!parse_dat(bytes, base_name(path), found, error)) {
            error = "DAT " + path + ", " + error;
            return false;
        }
    } else {
        DatTotal total;
        ArchivedDats dats(path, total, found);
        const bool read = read_archive(
            bytes, path, DAT_LIMIT, is_dat_member, [&](Member& member) { dats.take(member); },
            error, Unpack::PIECES);
        if (!finish_dats(path, read, dats, error)) return false;
    }
    unpack(found, roms);
    return true;
}

bool DatTotal::take(std::size_t bytes, const std::string& name, std::string& error) {
    read_ += bytes;
    if (read_ <= DATS_TOTAL_LIMIT) return true;
    error = "DAT " + name + ": the databases of one run may hold " + megabytes(DATS_TOTAL_LIMIT) +
            " together, and these hold more";
    return false;
}

bool read_dat(const std::string& path, DatTotal& total, DatRoms& roms, std::string& error) {
    Input input;
    if (!input.open(path, error)) {
        error = "DAT: " + error;
        return false;
    }
    const DatRoms::Mark mark = roms.mark();
    bool read = false;
    if (!input.archive()) {
        read = read_plain(input, path, total, roms, error);
    } else {
        ArchivedDats dats(path, total, roms);
        read = finish_dats(path,
                           read_archive(
                               input, path, DAT_LIMIT, is_dat_member,
                               [&](Member& member) { dats.take(member); }, error, Unpack::PIECES),
                           dats, error);
    }
    if (!read) roms.back_to(mark);
    return read;
}

}  // namespace vorpelt::check
