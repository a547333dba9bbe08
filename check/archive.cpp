// SPDX-License-Identifier: MIT
#include "check/archive.h"

#include <archive.h>
#include <archive_entry.h>

#include <array>
#include <cerrno>
#include <clocale>  // with POSIX newlocale and uselocale
#include <memory>

#include "check/case_aside.h"
#include "check/input.h"

namespace vorpelt::check {
namespace {

constexpr std::string_view ZIP_MAGIC = "PK\x03\x04";
constexpr std::string_view EMPTY_ZIP_MAGIC = "PK\x05\x06";
constexpr std::string_view SEVEN_ZIP_MAGIC = "7z\xBC\xAF\x27\x1C";
constexpr std::string_view GZIP_MAGIC = "\x1F\x8B";

struct ArchiveFree {
    void operator()(archive* reader) const { archive_read_free(reader); }
};
using Reader = std::unique_ptr<archive, ArchiveFree>;

std::string archive_error(archive* reader) {
    const char* text = archive_error_string(reader);
    return text != nullptr ? text : "not an archive it can read";
}

// Only the formats asked for: every other one would be more code that reads outside
// input, and more libraries in a static build. head is the archive's first bytes.
void support_formats(const Reader& reader, std::string_view head) {
    if (head.starts_with(GZIP_MAGIC)) {
        archive_read_support_filter_gzip(reader.get());
        archive_read_support_format_tar(reader.get());
        archive_read_support_format_raw(reader.get());
    } else {
        archive_read_support_format_zip(reader.get());
        archive_read_support_format_7zip(reader.get());
    }
}

std::string too_large(const std::string& shown, std::size_t limit) {
    return "cannot read " + shown + ": it holds more than " + megabytes(limit);
}

// The member's bytes, or why they could not be read; shown is how its name is shown.
void read_member(archive* reader, std::size_t limit, const std::string& shown, Member& member) {
    std::array<char, 64 * 1024> buffer{};
    for (;;) {
        const la_ssize_t got = archive_read_data(reader, buffer.data(), buffer.size());
        if (got == 0) return;
        if (got < 0) {
            member.error = "cannot read " + shown + ": " + archive_error(reader);
            member.bytes.clear();
            return;
        }
        if (member.bytes.size() + static_cast<std::size_t>(got) > limit) {
            member.error = too_large(shown, limit);
            member.bytes.clear();
            return;
        }
        member.bytes.append(buffer.data(), static_cast<std::size_t>(got));
    }
}

}  // namespace

bool is_archive(std::string_view bytes) {
    return bytes.starts_with(ZIP_MAGIC) || bytes.starts_with(EMPTY_ZIP_MAGIC) ||
           bytes.starts_with(SEVEN_ZIP_MAGIC) || bytes.starts_with(GZIP_MAGIC);
}

namespace {

// libarchive gives a member's name in the thread's locale. The program sets none, and the
// C locale has no form for a name beyond ASCII: libarchive would give none at all. The
// headers are read in a UTF-8 locale, and only they, so that nothing else changes.
class Utf8Names {
  public:
    Utf8Names() : utf8_(newlocale(LC_CTYPE_MASK, "C.UTF-8", locale_t{})) {}
    ~Utf8Names() {
        if (utf8_ != locale_t{}) freelocale(utf8_);
    }
    Utf8Names(const Utf8Names&) = delete;
    Utf8Names& operator=(const Utf8Names&) = delete;

    // Without the locale (a system that lacks it) the names are what the C locale gives.
    int next_header(archive* reader, archive_entry** entry) const {
        if (utf8_ == locale_t{}) return archive_read_next_header(reader, entry);
        const locale_t previous = uselocale(utf8_);
        const int status = archive_read_next_header(reader, entry);
        uselocale(previous);
        return status;
    }

  private:
    locale_t utf8_;
};

// A zip file's members are packed one by one, and one not wanted is stepped over; in a
// gzip stream or a solid 7-Zip block, the bytes before a member are unpacked to reach it.
bool skipping_unpacks(archive* reader) {
    return (archive_format(reader) & ARCHIVE_FORMAT_BASE_MASK) != ARCHIVE_FORMAT_ZIP;
}

// The member's bytes unpacked and dropped, counted: what stepping over it costs. A fault
// in them is left for the next header to find.
std::size_t unpacked_size(archive* reader) {
    std::array<char, 64 * 1024> buffer{};
    std::size_t size = 0;
    for (la_ssize_t got = 0; (got = archive_read_data(reader, buffer.data(), buffer.size())) > 0;) {
        size += static_cast<std::size_t>(got);
        if (size > ARCHIVE_MEMBERS_LIMIT) break;
    }
    return size;
}

std::string member_name(archive* reader, archive_entry* entry, const std::string& archive_name) {
    if (archive_format(reader) == ARCHIVE_FORMAT_RAW) {
        // A gzip file's own name field is optional and often stale: its file name is
        // what the user sees.
        const std::string name = base_name(archive_name);
        return has_suffix(name, {".gz"}) ? name.substr(0, name.size() - 3) : name;
    }
    // The name as UTF-8 whatever the locale (the program sets none, and in the C locale
    // libarchive has no other form of a name beyond ASCII); the bytes as stored where it
    // is not UTF-8.
    const char* path = archive_entry_pathname_utf8(entry);
    if (path == nullptr) path = archive_entry_pathname(entry);
    return path != nullptr ? path : "";
}

std::string members_too_large(const std::string& archive_name) {
    return "cannot read " + archive_name + ": its members hold more than " +
           megabytes(ARCHIVE_MEMBERS_LIMIT) + " together; the rest is not read";
}

// The pieces of the member at hand, read into buffer, bounded by limit and, with what
// the archive has handed before, by ARCHIVE_MEMBERS_LIMIT (over is then set).
Pieces member_pieces(archive* reader, std::size_t limit, const std::string& shown,
                     const std::string& archive_name, std::array<char, 64 * 1024>& buffer,
                     std::size_t& handed, bool& over) {
    return [=, &buffer, &handed, &over, read = std::size_t{0}](std::string_view& piece,
                                                               std::string& fault) mutable {
        const la_ssize_t got = archive_read_data(reader, buffer.data(), buffer.size());
        if (got < 0) {
            fault = "cannot read " + shown + ": " + archive_error(reader);
            return false;
        }
        read += static_cast<std::size_t>(got);
        handed += static_cast<std::size_t>(got);
        if (read > limit) {
            fault = too_large(shown, limit);
            return false;
        }
        if (handed > ARCHIVE_MEMBERS_LIMIT) {
            over = true;
            fault = members_too_large(archive_name);
            return false;
        }
        piece = std::string_view(buffer.data(), static_cast<std::size_t>(got));
        return true;
    };
}

// The members of one archive as they are handed, and what they unpack together. Where
// the archive comes from a pipe, cut says why the pipe itself was given up: a member it
// cuts short is not handed as it is (a piecewise one is already out, and is refused with
// the archive).
class Members {
  public:
    Members(archive* reader, const std::string& archive_name, std::size_t limit,
            const std::string& cut)
        : reader_(reader), archive_name_(archive_name), limit_(limit), cut_(cut) {}

    // One regular member, to each where it is taken; false once the archive is to be read
    // no further.
    bool hand(Member& member, bool taken, const std::function<void(Member&)>& each, Unpack unpack) {
        const std::string shown = archive_name_ + ":" + member.name;
        if (taken && unpack == Unpack::PIECES) {
            bool over = false;
            member.pieces =
                member_pieces(reader_, limit_, shown, archive_name_, buffer_, handed_, over);
            each(member);
            if (over || !cut_.empty()) return false;
            // What was not asked for is unpacked to step over it all the same.
            if (skipping_unpacks(reader_)) handed_ += unpacked_size(reader_);
            return handed_ <= ARCHIVE_MEMBERS_LIMIT;
        }
        if (taken) {
            read_member(reader_, limit_, shown, member);
            if (!cut_.empty()) return false;
            handed_ += member.bytes.size();
        } else if (skipping_unpacks(reader_)) {
            handed_ += unpacked_size(reader_);
        }
        if (handed_ > ARCHIVE_MEMBERS_LIMIT) return false;
        if (taken) each(member);
        return true;
    }

  private:
    archive* reader_;
    const std::string& archive_name_;
    std::size_t limit_;
    const std::string& cut_;
    std::size_t handed_ = 0;
    std::array<char, 64 * 1024> buffer_{};
};

// The members of an opened archive, as read_archive hands them; cut as Members takes it.
bool read_members(const Reader& reader, const std::string& archive_name, std::size_t limit,
                  const std::function<bool(const std::string&)>& wanted,
                  const std::function<void(Member&)>& each, std::string& error, Unpack unpack,
                  const std::string& cut = {}) {
    const Utf8Names names;
    Members members(reader.get(), archive_name, limit, cut);
    for (;;) {
        archive_entry* entry = nullptr;
        const int status = names.next_header(reader.get(), &entry);
        if (status == ARCHIVE_EOF) return true;
        if (status != ARCHIVE_OK && status != ARCHIVE_WARN) {
            error = "cannot read " + archive_name + ": " + archive_error(reader.get());
            return false;
        }
        if (archive_entry_filetype(entry) != AE_IFREG) continue;
        Member member;
        member.name = member_name(reader.get(), entry, archive_name);
        if (!members.hand(member, wanted(member.name), each, unpack)) {
            error = members_too_large(archive_name);
            return false;
        }
    }
}

Reader new_reader() {
    Reader reader(archive_read_new());
    if (!reader) throw std::bad_alloc();
    return reader;
}

}  // namespace

bool read_archive(std::string_view bytes, const std::string& archive_name, std::size_t limit,
                  const std::function<bool(const std::string&)>& wanted,
                  const std::function<void(Member&)>& each, std::string& error, Unpack unpack) {
    const Reader reader = new_reader();
    support_formats(reader, bytes);
    if (archive_read_open_memory(reader.get(), bytes.data(), bytes.size()) != ARCHIVE_OK) {
        error = "cannot read " + archive_name + ": " + archive_error(reader.get());
        return false;
    }
    return read_members(reader, archive_name, limit, wanted, each, error, unpack);
}

namespace {

// An archive from a pipe, handed to libarchive as it comes: never held, only bounded.
class ArchiveStream {
  public:
    ArchiveStream(Input& input, const std::string& path) : input_(input), path_(path) {}

    static la_ssize_t read(archive* reader, void* self, const void** block) {
        auto& stream = *static_cast<ArchiveStream*>(self);
        *block = stream.buffer_.data();
        if (stream.next()) return stream.got_;
        archive_set_error(reader, EIO, "%s", stream.fault.c_str());
        return ARCHIVE_FATAL;
    }

    // The rest of it after libarchive has done, so that the pipe is refused for what it
    // holds whole, as before, and its writer never finds it closed.
    void drain() {
        while (next() && got_ > 0) {
        }
    }

    std::string fault;  // why the pipe was given up: its bound, or a fault in reading it

  private:
    bool next() {
        if (!fault.empty()) return false;
        got_ = input_.read_some(buffer_.data(), buffer_.size(), fault);
        if (got_ >= 0 && input_.taken() > ARCHIVE_LIMIT) fault = too_large(path_, ARCHIVE_LIMIT);
        return fault.empty();
    }

    Input& input_;
    const std::string& path_;
    std::array<char, 64 * 1024> buffer_{};
    la_ssize_t got_ = 0;
};

// A 7-Zip file's index is at its end, past the members it describes: libarchive reads it
// only where it can seek back.
bool needs_seeking(std::string_view head) {
    return head.starts_with(SEVEN_ZIP_MAGIC);
}

bool read_stream(Input& input, const std::string& path, std::size_t limit,
                 const std::function<bool(const std::string&)>& wanted,
                 const std::function<void(Member&)>& each, std::string& error, Unpack unpack) {
    ArchiveStream stream(input, path);
    const Reader reader = new_reader();
    support_formats(reader, input.head());
    bool read = archive_read_open(reader.get(), &stream, nullptr, ArchiveStream::read, nullptr) ==
                ARCHIVE_OK;
    if (!read) {
        error = "cannot read " + path + ": " + archive_error(reader.get());
    } else {
        read = read_members(reader, path, limit, wanted, each, error, unpack, stream.fault);
    }
    stream.drain();
    if (stream.fault.empty()) return read;
    error = stream.fault;
    return false;
}

}  // namespace

bool read_archive(Input& input, const std::string& path, std::size_t limit,
                  const std::function<bool(const std::string&)>& wanted,
                  const std::function<void(Member&)>& each, std::string& error, Unpack unpack) {
    if (!input.regular() && needs_seeking(input.head())) {
        std::string bytes;
        return input.read_all(ARCHIVE_LIMIT, ARCHIVE_LIMIT, bytes, error) &&
               read_archive(bytes, path, limit, wanted, each, error, unpack);
    }
    if (!input.regular()) return read_stream(input, path, limit, wanted, each, error, unpack);
    const Reader reader = new_reader();
    support_formats(reader, input.head());
    if (archive_read_open_fd(reader.get(), input.descriptor(), 64 * 1024) != ARCHIVE_OK) {
        error = "cannot read " + path + ": " + archive_error(reader.get());
        return false;
    }
    return read_members(reader, path, limit, wanted, each, error, unpack);
}

bool read_input(const std::string& path, std::size_t plain_limit, std::size_t member_limit,
                const std::function<bool(const std::string&)>& wanted,
                const std::function<void(std::string&)>& plain,
                const std::function<void(Member&)>& each, bool& archive, std::string& error) {
    Input input;
    return input.open(path, error) &&
           read_input(input, path, plain_limit, member_limit, wanted, plain, each, archive, error);
}

bool read_input(Input& input, const std::string& path, std::size_t plain_limit,
                std::size_t member_limit, const std::function<bool(const std::string&)>& wanted,
                const std::function<void(std::string&)>& plain,
                const std::function<void(Member&)>& each, bool& archive, std::string& error,
                Unpack unpack) {
    archive = input.archive();
    if (archive) return read_archive(input, path, member_limit, wanted, each, error, unpack);
    std::string bytes;
    if (!input.read_all(plain_limit, ARCHIVE_LIMIT, bytes, error)) return false;
    plain(bytes);
    return true;
}

}  // namespace vorpelt::check
