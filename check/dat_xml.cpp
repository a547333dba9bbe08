// SPDX-License-Identifier: MIT
#include "check/dat_xml.h"

#include <expat.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <memory>
#include <new>

#include "check/dat_fields.h"

namespace vorpelt::check {
namespace {

// What expat is handed at once, so that a text held whole is not copied whole.
constexpr std::size_t SLICE = std::size_t{1} << 20;

constexpr const char* OWN_DECLARATIONS =
    "a document type with declarations of its own, which it does not read";

struct ParserFree {
    void operator()(XML_ParserStruct* parser) const { XML_ParserFree(parser); }
};

const char* attribute(const XML_Char** attributes, const char* name) {
    for (; *attributes != nullptr; attributes += 2) {
        if (std::strcmp(*attributes, name) == 0) return attributes[1];
    }
    return nullptr;
}

// The first error is kept, and from then on nothing more is: the rest of the text is
// still read, as a fault in its XML is what the error names first.
class Datafile {
  public:
    Datafile(XML_Parser parser, const std::string& origin, DatRoms& roms)
        : parser_(parser), origin_(origin), roms_(roms) {}

    // The lines of blanks left out before the document (expat takes none before its
    // declaration).
    void skipped(std::string_view blanks) {
        skipped_lines_ = static_cast<XML_Size>(std::count(blanks.begin(), blanks.end(), '\n'));
    }

    void start(const char* name, const XML_Char** attributes) {
        ++depth_;
        if (!fault_.empty()) return;
        if (depth_ == 1) {
            root_line_ = line();
            if (std::strcmp(name, "datafile") != 0) {
                fail(std::string("not a datafile: the document is <") + name + ">");
                return;
            }
            source_ = roms_.add_source(DatSource{origin_, ""});
        } else if (depth_ == 2) {
            start_set(name, attributes);
        } else if (depth_ == 3 && in_header_) {
            const bool first_name = std::strcmp(name, "name") == 0 && !name_seen_;
            const bool first_version = std::strcmp(name, "version") == 0 && !version_seen_;
            name_seen_ = name_seen_ || first_name;
            version_seen_ = version_seen_ || first_version;
            field_ = first_name ? &header_.name : first_version ? &header_.version : nullptr;
        } else if (depth_ == 3 && in_game_ && std::strcmp(name, "rom") == 0) {
            take_rom(attributes);
        }
    }

    void end() {
        if (depth_ == 2 && in_header_) {
            in_header_ = false;
            DatSource named{header_.name.empty() ? origin_ : header_.name, header_.version};
            if (fault_.empty()) roms_.name_source(source_, std::move(named));
        }
        if (depth_ == 2) in_game_ = false;
        if (depth_ == 3) field_ = nullptr;
        --depth_;
    }

    void text(const XML_Char* text, int size) {
        if (field_ != nullptr) field_->append(text, static_cast<std::size_t>(size));
    }

    // A document type that declares anything is refused before any of it is taken in.
    void document_type(bool own_declarations) {
        if (!own_declarations) return;
        fail(OWN_DECLARATIONS);
        refused_ = true;
        XML_StopParser(parser_, XML_FALSE);
    }

    // The error for the end of the text, or for an XML fault that ended it (fault_ when
    // the parse was stopped here).
    bool finish(bool parsed, std::string& error) const {
        if (refused_) {
            error = fault_;
            return false;
        }
        if (!parsed) {
            error = line_text(line(), std::string("not XML: ") + xml_fault());
            return false;
        }
        if (!fault_.empty()) {
            error = fault_;
            return false;
        }
        if (!any_) {
            error = line_text(root_line_, "the datafile lists no rom");
            return false;
        }
        return true;
    }

  private:
    void start_set(const char* name, const XML_Char** attributes) {
        if (std::strcmp(name, "header") == 0 && !header_seen_) {
            header_seen_ = true;
            in_header_ = true;
            return;
        }
        if (std::strcmp(name, "game") != 0 && std::strcmp(name, "machine") != 0) return;
        const char* title = attribute(attributes, "name");
        if (title == nullptr || *title == '\0') {
            fail(std::string("<") + name + "> without a name");
            return;
        }
        in_game_ = true;
        roms_.add_game(title);
    }

    void take_rom(const XML_Char** attributes) {
        const char* status = attribute(attributes, "status");
        // A file nobody could dump has no hashes to compare against.
        if (status != nullptr && std::strcmp(status, "nodump") == 0) return;
        const char* name = attribute(attributes, "name");
        const char* size_text = attribute(attributes, "size");
        if (name == nullptr || *name == '\0') {
            fail("rom without a name");
            return;
        }
        const std::string rom = std::string("rom ") + name;
        uint64_t size = 0;
        if (size_text == nullptr) {
            fail(rom + " has no size");
            return;
        }
        if (!parse_size(size_text, size)) {
            fail(rom + " has a size that is not a number: " + size_text);
            return;
        }
        RomHashes hashes;
        for (const DatHash& hash : DAT_HASHES) {
            const char* value = attribute(attributes, hash.key);
            if (value != nullptr && !parse_hash(value, hash, hashes)) {
                fail(rom + " has a " + hash.key + " that is not a hash: " + value);
                return;
            }
        }
        std::string what;
        if (!complete_rom(name, hashes, what)) {
            fail(what);
            return;
        }
        const bool known_bad = status != nullptr && std::strcmp(status, "baddump") == 0;
        roms_.add(source_, name, size, hashes, known_bad);
        any_ = true;
    }

    std::string xml_fault() const {
        const XML_Error code = XML_GetErrorCode(parser_);
        // The words a reader of this program has always been given for these two.
        if (code == XML_ERROR_TAG_MISMATCH || (code == XML_ERROR_NO_ELEMENTS && depth_ > 0))
            return "Start-end tags mismatch";
        if (code == XML_ERROR_NO_ELEMENTS) return "No document element found";
        if (code == XML_ERROR_NO_MEMORY) throw std::bad_alloc();
        const XML_LChar* text = XML_ErrorString(code);
        return text != nullptr ? text : "unknown fault";
    }

    XML_Size line() const { return XML_GetCurrentLineNumber(parser_) + skipped_lines_; }

    static std::string line_text(XML_Size line, const std::string& what) {
        return "line " + std::to_string(line) + ": " + what;
    }

    void fail(const std::string& what) {
        if (fault_.empty()) fault_ = line_text(line(), what);
    }

    XML_Parser parser_;
    const std::string& origin_;
    DatRoms& roms_;
    uint32_t source_ = 0;
    int depth_ = 0;
    XML_Size skipped_lines_ = 0;
    XML_Size root_line_ = 1;
    bool in_header_ = false;
    bool header_seen_ = false;
    bool name_seen_ = false;
    bool version_seen_ = false;
    DatSource header_;
    std::string* field_ = nullptr;
    bool in_game_ = false;
    bool any_ = false;
    bool refused_ = false;
    std::string fault_;
};

void XMLCALL on_start(void* data, const XML_Char* name, const XML_Char** attributes) {
    static_cast<Datafile*>(data)->start(name, attributes);
}

void XMLCALL on_end(void* data, const XML_Char* /*name*/) {
    static_cast<Datafile*>(data)->end();
}

void XMLCALL on_text(void* data, const XML_Char* text, int size) {
    static_cast<Datafile*>(data)->text(text, size);
}

void XMLCALL on_document_type(void* data, const XML_Char* /*name*/, const XML_Char* /*system*/,
                              const XML_Char* /*public_id*/, int internal_subset) {
    static_cast<Datafile*>(data)->document_type(internal_subset != 0);
}

// Only in a document type's declarations, which are refused at their start; this holds
// should expat ever report one before.
void XMLCALL on_entity(void* data, const XML_Char*, int, const XML_Char*, int, const XML_Char*,
                       const XML_Char*, const XML_Char*, const XML_Char*) {
    static_cast<Datafile*>(data)->document_type(true);
}

}  // namespace

bool parse_xml(TextStream& text, const std::string& origin, DatRoms& roms, std::string& error) {
    const std::unique_ptr<XML_ParserStruct, ParserFree> parser(XML_ParserCreate(nullptr));
    if (!parser) throw std::bad_alloc();
    Datafile datafile(parser.get(), origin, roms);
    XML_SetUserData(parser.get(), &datafile);
    XML_SetElementHandler(parser.get(), on_start, on_end);
    XML_SetCharacterDataHandler(parser.get(), on_text);
    XML_SetStartDoctypeDeclHandler(parser.get(), on_document_type);
    XML_SetEntityDeclHandler(parser.get(), on_entity);
    std::string_view piece = text.next();
    const std::size_t start = content_start(piece);
    if (!utf16_mark(piece)) {
        datafile.skipped(piece.substr(0, start));
        piece.remove_prefix(start);
    }
    bool parsed = true;
    while (parsed) {
        while (parsed && !piece.empty()) {
            const std::string_view slice = piece.substr(0, SLICE);
            piece.remove_prefix(slice.size());
            parsed = XML_Parse(parser.get(), slice.data(), static_cast<int>(slice.size()),
                               XML_FALSE) == XML_STATUS_OK;
        }
        piece = parsed ? text.next() : std::string_view();
        if (piece.empty()) break;
    }
    if (!text.fault().empty()) {
        error = text.fault();
        return false;
    }
    if (parsed) parsed = XML_Parse(parser.get(), nullptr, 0, XML_TRUE) == XML_STATUS_OK;
    return datafile.finish(parsed, error);
}

}  // namespace vorpelt::check
