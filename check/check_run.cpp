// SPDX-License-Identifier: MIT
#include "check/check_run.h"

#include <cerrno>
#include <cstring>
#include <new>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "check/archive.h"
#include "check/audit.h"
#include "check/case_aside.h"
#include "check/dat_reader.h"
#include "check/folder_scan.h"
#include "check/input.h"
#include "check/match.h"
#include "check/memory_bound.h"
#include "check/options.h"
#include "check/renames.h"
#include "check/report.h"
#include "check/rom_file.h"
#include "check/saves/photo_export.h"
#include "check/shown_text.h"
#include "console/console.h"

namespace vorpelt::check {
namespace {

using Json = nlohmann::ordered_json;

bool is_rom_member(const std::string& name) {
    return has_suffix(name, {".gb", ".gbc", ".cgb", ".sgb"});
}

// Where a file's reading stands: which file it is, for the renames.
struct Origin {
    // For an archive's member, device and inode stay 0: they would be the archive's, not the
    // ROM's.
    bool member = false;
    dev_t device = 0;
    ino_t inode = 0;
};

// The reports of one run, as text or as one JSON array, and the status they make.
class Checker {
  public:
    Checker(const Options& options, std::FILE* out, std::FILE* err)
        : options_(options), err_(err), console_(out) {}

    // Call it once every database is read: the audit takes its size from roms here. Without this
    // call roms_ stays null, and each ROM is judged by its own facts alone.
    void use(const DatRoms& roms, bool audit) {
        roms_ = &roms;
        if (audit) audit_.emplace(roms);
    }

    // Each file, or each file a folder holds.
    void check_all() {
        for (const std::string& path : options_.files) {
            Input input;
            std::string error;
            // Opening a folder fails too; folder() then tells it from a real error, and the
            // message in error is dropped.
            if (input.open(path, error)) {
                // Standard input has no file name to be right or wrong.
                check(input, path, path == STANDARD_INPUT ? "" : base_name(path), true);
            } else if (input.folder()) {
                scan(path);
            } else {
                fail(path, error);
            }
        }
    }

    // A run that ends before any file is checked.
    int stop(const std::string& error) {
        trouble(error);
        if (options_.json) {
            console_.print("%s\n", json_document(Json{{"error", json_text(error)}}).c_str());
        }
        return finish(EXIT_TROUBLE);
    }

    int finish() {
        if (options_.rename) {
            // The order matters: plan settles the renames gathered during the checks, apply
            // carries them out, and the printing below shows what became of each. Without the
            // apply option they are planned and shown, and no file is touched.
            renames_.plan();
            if (options_.apply &&
                !renames_.apply([&](const std::string& error) { trouble(error); })) {
                status_ = EXIT_TROUBLE;
            }
        }
        if (options_.json) {
            finish_json();
        } else {
            renames_.print(console_);
            if (audit_) audit_->print(console_, options_.missing);
        }
        return finish(status_);
    }

    // A run whose text is all its own (--photos): only that it could be written.
    int finish_text() { return finish(EXIT_PASSED); }

    // Writes the message and leaves the status alone; a caller that means the run to end in
    // trouble sets that itself.
    void trouble(const std::string& what) const {
        std::fprintf(err_, "vorpelt-check: %s\n", shown(what).c_str());
    }

  private:
    // A folder's files; an archive in it that holds no ROM is none of the collection's.
    void scan(const std::string& folder) {
        scan_folder(
            folder, options_.recursive,
            [&](const FoundFile& found) {
                Input input;
                std::string error;
                // The file is opened by its name within the folder at hand; its full path serves
                // the reports and messages.
                if (!input.open_at(found.folder, found.name, found.path, error)) {
                    fail(found.path, error);
                } else {
                    check(input, found.path, found.name, false);
                }
            },
            [&](const std::string& error) { fail(folder, error); });
    }

    // Every ROM that input holds: itself, or each ROM member of the archive it is. Each
    // regular file once, under whichever name reaches it first.
    void check(Input& input, const std::string& path, const std::string& name, bool named) {
        // Device and inode identify the file, so of two hard links to one ROM the second gets no
        // report. A pipe is not entered in the set.
        if (input.regular() && !read_.insert({input.device(), input.inode()}).second) return;
        const Origin file{false, input.device(), input.inode()};
        bool archive = false;
        bool any = false;
        std::string error;
        // One of the two callbacks is used: the first once for a plain file, the second for each
        // ROM member in turn. Members are reported while the archive is still being read, so their
        // reports stand even if it fails further on.
        const bool read = read_input(
            input, path, ROM_LIMIT, ROM_LIMIT, is_rom_member,
            [&](std::string& bytes) { report(bytes, rom_facts(bytes, path, name), file); },
            [&](Member& member) {
                // Set before the error is looked at, so that an archive whose one ROM cannot be
                // read is not also said to hold none.
                any = true;
                const std::string shown_name = path + ":" + member.name;
                if (!member.error.empty()) {
                    fail(shown_name, member.error);
                } else {
                    // The report shows the whole path, but the name to compare is the last part:
                    // games/a.gb in x.zip is shown as x.zip:games/a.gb and matched as a.gb.
                    report(member.bytes,
                           rom_facts(member.bytes, shown_name, base_name(member.name)),
                           Origin{true});
                }
            },
            archive, error);
        if (!read) {
            fail(path, error);
        } else if (archive && !any && named) {
            fail(path, path + " holds no Game Boy ROM (no .gb, .gbc, .cgb or .sgb file)");
        }
    }

    // One ROM: its report, and its verdict into the status and the audit.
    void report(std::string_view bytes, const RomFacts& facts, const Origin& origin) {
        Match match;
        const Match* matched = nullptr;
        Match first;
        const Match* first_part = nullptr;
        if (roms_ != nullptr) {
            match = match_rom(facts, *roms_);
            matched = &match;
            if (facts.size() == SizeVerdict::OVERDUMP && match.verdict != DumpVerdict::GOOD) {
                // The dump without its copier header and without what follows the ROM's own
                // length: with a header of 512 bytes and a length of 32768, bytes 512 to 33279. It
                // is matched as if it were a file of the same name.
                const std::string_view part = bytes.substr(facts.copier_header, facts.rom_length);
                first = match_rom(rom_facts(part, facts.path, facts.file_name), *roms_);
                first_part = &first;
            }
        }
        const bool good = passes(facts, matched);
        // A failed ROM replaces a pass but not EXIT_TROUBLE, so a file that could not be read
        // still decides the status when bad dumps come after it.
        if (!good && status_ == EXIT_PASSED) status_ = EXIT_FAILED;
        if (audit_) audit_->add(facts, match, good, first_part);
        if (options_.rename && good && match.other_name) {
            // reports_.size() is the place this ROM's report takes when it is pushed below, so the
            // rename must be added first: with two reports held, it notes 2. finish_json finds the
            // report again by that number.
            renames_.add({facts.path,
                          match.entry->file_name,
                          origin.member,
                          origin.device,
                          origin.inode,
                          reports_.size(),
                          {},
                          false});
        }
        if (options_.json) {
            reports_.push_back(json_report(facts, matched, first_part));
            return;
        }
        if (!first_) console_.print("\n");
        first_ = false;
        print_report(console_, facts, matched, first_part);
    }

    // A file, or a member of one, that could not be checked.
    void fail(const std::string& path, const std::string& error) {
        trouble(error);
        status_ = EXIT_TROUBLE;
        // The error takes a place in the same array, so the JSON keeps the order in which the
        // files were met.
        if (options_.json) reports_.push_back(json_error(path, error));
    }

    void finish_json() {
        // Each ROM's report gets the key, null at first, and the loop after this one overwrites it
        // where a rename was planned. Swapping the two loops would wipe the renames.
        for (Json& report : reports_) {
            if (report.contains("good")) report["rename"] = nullptr;
        }
        for (const Rename& rename : renames_.all()) {
            reports_[rename.report]["rename"] = {
                {"to", json_text(rename.to)},
                {"done", rename.done},
                {"refused", rename.refused.empty() ? Json(nullptr) : Json(rename.refused)}};
        }
        // Appended after the renames are filled in, so the audit is the last element and the
        // files' reports keep their places.
        if (audit_) reports_.push_back(audit_->json(options_.missing));
        console_.print("%s\n", json_document(reports_).c_str());
    }

    // A report that could not be written whole turns even a passed run into trouble, so a full
    // disk is not taken for success.
    int finish(int status) {
        if (!console_.flush()) {
            trouble(std::string("cannot write the report: ") + std::strerror(errno));
            return EXIT_TROUBLE;
        }
        return status;
    }

    const Options& options_;
    std::FILE* err_;
    Console console_;
    const DatRoms* roms_ = nullptr;
    std::optional<Audit> audit_;
    Renames renames_;
    std::set<std::pair<dev_t, ino_t>> read_;
    Json reports_ = Json::array();
    bool first_ = true;
    // Moves one way, from passed to failed to trouble.
    int status_ = EXIT_PASSED;
};

int check_files(int argc, char** argv, std::FILE* out, std::FILE* err) {
    Options options;
    // Looked up ahead of the parsing, so that an error in the options themselves is already
    // reported as JSON where that was asked for.
    options.json = wants_json(argc, argv);
    // The checker keeps a reference to options, which are filled in after this: its constructor
    // must not read them.
    Checker checker(options, out, err);
    std::string error;
    if (!parse_options(argc, argv, options, error)) {
        return checker.stop(error + " (" + CHECK_USAGE + ")");
    }
    if (options.help) {
        std::fputs(help_text().c_str(), out);
        return std::fflush(out) == 0 ? EXIT_PASSED : EXIT_TROUBLE;
    }
    if (options.version) {
        std::fprintf(out, "vorpelt-check %s\n", VORPELT_VERSION);
        return std::fflush(out) == 0 ? EXIT_PASSED : EXIT_TROUBLE;
    }

    if (!options.photos.empty()) {
        // Needs at least one file in the options. The export writes to out itself, so what is left
        // for finish_text is to see that the output went through.
        if (!saves::export_photos(options.photos, options.files.front(), out, error)) {
            return checker.stop(error);
        }
        return checker.finish_text();
    }

    // Every database first: a malformed one would make every verdict meaningless.
    DatRoms roms;
    DatTotal total;
    for (const std::string& dat : options.dats) {
        if (!read_dat(dat, total, roms, error)) return checker.stop(error);
    }
    // With no database the checker is not given the empty roms: a null roms_ means no matching at
    // all, where an empty one would have each ROM looked up in vain.
    if (!options.dats.empty()) checker.use(roms, options.audit);
    checker.check_all();
    return checker.finish();
}

}  // namespace

int run_check(int argc, char** argv, std::FILE* out, std::FILE* err) {
    try {
        // Declared inside the try, so it is already destroyed when the handler below runs.
        const MemoryBound bound(RUN_MEMORY_LIMIT);
        return check_files(argc, argv, out, err);
    } catch (const std::bad_alloc&) {
        // Nothing more is allocated here: the words are fixed.
        std::fputs("vorpelt-check: out of memory\n", err);
        // The options were lost as the stack unwound, so the arguments are searched again. The
        // JSON reports gathered so far are gone as well, and this object stands in place of the
        // array.
        if (wants_json(argc, argv)) std::fputs("{\n  \"error\": \"out of memory\"\n}\n", out);
        std::fflush(out);
        return EXIT_TROUBLE;
    }
}

}  // namespace vorpelt::check
