// SPDX-License-Identifier: MIT
#include "check/check_run.h"

#include <getopt.h>

#include <cerrno>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "check/archive.h"
#include "check/case_aside.h"
#include "check/dat_reader.h"
#include "check/input.h"
#include "check/match.h"
#include "check/report.h"
#include "check/rom_file.h"
#include "check/saves/photo_export.h"
#include "check/shown_text.h"
#include "console/console.h"

namespace vorpelt::check {
namespace {

using Json = nlohmann::ordered_json;

struct Options {
    std::vector<std::string> dats;
    std::string photos;  // the folder for a camera save's photos
    bool json = false;
    bool help = false;
    bool version = false;
    std::vector<std::string> files;
};

struct OptionRow {
    const char* name;
    int has_arg;  // getopt_long's no_argument or required_argument
    void (*take)(Options& options, const char* value);
};

// Every long option once; getopt_long's table is made from it.
constexpr OptionRow OPTIONS[] = {
    {"dat", required_argument, [](Options& o, const char* v) { o.dats.emplace_back(v); }},
    {"json", no_argument, [](Options& o, const char*) { o.json = true; }},
    {"help", no_argument, [](Options& o, const char*) { o.help = true; }},
    {"version", no_argument, [](Options& o, const char*) { o.version = true; }},
    {"photos", required_argument, [](Options& o, const char* v) { o.photos = v; }},
};

// The option getopt refused: a short one by its letter (it may stand inside a group),
// a long one as it was given.
std::string offending(char** argv, int letter) {
    return letter != 0 ? std::string("-") + static_cast<char>(letter) : argv[optind - 1];
}

// False, with the reason in error, for a command line that is not the program's.
bool parse_options(int argc, char** argv, Options& options, std::string& error) {
    std::vector<option> table;
    for (const OptionRow& row : OPTIONS) {
        table.push_back({row.name, row.has_arg, nullptr, static_cast<int>(&row - OPTIONS) + 1});
    }
    table.push_back({});
    // getopt keeps its place in the C library: start it afresh on every run, and let
    // it print nothing of its own.
    optind = 0;
    opterr = 0;
    for (int c = 0; (c = getopt_long(argc, argv, ":h", table.data(), nullptr)) != -1;) {
        if (c == 'h') {
            options.help = true;
        } else if (c == ':') {
            error = std::string(argv[optind - 1]) + " needs a file name";
            return false;
        } else if (c > 0 && c <= static_cast<int>(std::size(OPTIONS))) {
            OPTIONS[c - 1].take(options, optarg);
        } else {
            error = "unknown option " + offending(argv, optopt);
            return false;
        }
    }
    for (int i = optind; i < argc; ++i)
        options.files.emplace_back(argv[i]);
    if (options.files.empty() && !options.help && !options.version) {
        error = options.photos.empty() ? "no ROM file given" : "no save file given";
        return false;
    }
    if (!options.photos.empty() && options.files.size() > 1) {
        error = "--photos takes one save file";
        return false;
    }
    return true;
}

// --json asked for, also on a command line that is otherwise wrong: its error is then
// told as JSON too.
bool wants_json(int argc, char** argv) {
    for (int i = 1; i < argc && std::strcmp(argv[i], "--") != 0; ++i) {
        if (std::strcmp(argv[i], "--json") == 0) return true;
    }
    return false;
}

bool is_rom_member(const std::string& name) {
    return has_suffix(name, {".gb", ".gbc", ".cgb", ".sgb"});
}

// The reports of one run, as text or as one JSON array, and the status they make.
class Checker {
  public:
    Checker(bool json, std::FILE* out, std::FILE* err) : json_(json), err_(err), console_(out) {}

    // One ROM: its report, and its verdict into the status.
    void report(const RomFacts& facts, const std::vector<DatRom>* roms) {
        Match match;
        const Match* matched = nullptr;
        if (roms != nullptr) {
            match = match_rom(facts, *roms);
            matched = &match;
        }
        if (!passes(facts, matched) && status_ == EXIT_PASSED) status_ = EXIT_FAILED;
        if (json_) {
            reports_.push_back(json_report(facts, matched));
            return;
        }
        if (!first_) console_.print("\n");
        first_ = false;
        print_report(console_, facts, matched);
    }

    // A file, or a member of one, that could not be checked.
    void fail(const std::string& path, const std::string& error) {
        trouble(error);
        status_ = EXIT_TROUBLE;
        if (json_) reports_.push_back(json_error(path, error));
    }

    // Every ROM that path names: itself, or each ROM member of the archive it is.
    void check(const std::string& path, const std::vector<DatRom>* roms) {
        bool archive = false;
        bool any = false;
        std::string error;
        const bool read = read_input(
            path, ROM_LIMIT, ROM_LIMIT, is_rom_member,
            [&](std::string& bytes) { report(rom_facts(bytes, path, base_name(path)), roms); },
            [&](Member& member) {
                any = true;
                const std::string name = path + ":" + member.name;
                if (!member.error.empty()) {
                    fail(name, member.error);
                } else {
                    report(rom_facts(member.bytes, name, base_name(member.name)), roms);
                }
            },
            archive, error);
        if (!read) {
            fail(path, error);
        } else if (archive && !any) {
            fail(path, path + " holds no Game Boy ROM (no .gb, .gbc, .cgb or .sgb file)");
        }
    }

    // A run that ends before any file is checked.
    int stop(const std::string& error) {
        trouble(error);
        if (json_) {
            console_.print("%s\n", json_document(Json{{"error", json_text(error)}}).c_str());
        }
        return finish(EXIT_TROUBLE);
    }

    int finish() {
        if (json_) console_.print("%s\n", json_document(reports_).c_str());
        return finish(status_);
    }

    // A run whose text is all its own (--photos): only that it could be written.
    int finish_text() { return finish(EXIT_PASSED); }

    void trouble(const std::string& what) const {
        std::fprintf(err_, "vorpelt-check: %s\n", shown(what).c_str());
    }

  private:
    int finish(int status) {
        if (!console_.flush()) {
            trouble(std::string("cannot write the report: ") + std::strerror(errno));
            return EXIT_TROUBLE;
        }
        return status;
    }

    bool json_;
    std::FILE* err_;
    Console console_;
    Json reports_ = Json::array();
    bool first_ = true;
    int status_ = EXIT_PASSED;
};

int check_files(int argc, char** argv, std::FILE* out, std::FILE* err) {
    Checker checker(wants_json(argc, argv), out, err);
    Options options;
    std::string error;
    if (!parse_options(argc, argv, options, error)) {
        return checker.stop(error + " (" + CHECK_USAGE + ")");
    }
    if (options.help) {
        std::fprintf(out, "%s\n", CHECK_USAGE);
        return std::fflush(out) == 0 ? EXIT_PASSED : EXIT_TROUBLE;
    }
    if (options.version) {
        std::fprintf(out, "vorpelt-check %s\n", VORPELT_VERSION);
        return std::fflush(out) == 0 ? EXIT_PASSED : EXIT_TROUBLE;
    }

    if (!options.photos.empty()) {
        if (!saves::export_photos(options.photos, options.files.front(), out, error)) {
            return checker.stop(error);
        }
        return checker.finish_text();
    }

    // Every database first: a malformed one would make every verdict meaningless.
    std::vector<DatRom> roms;
    for (const std::string& dat : options.dats) {
        if (!read_dat(dat, roms, error)) return checker.stop(error);
    }
    for (const std::string& path : options.files)
        checker.check(path, options.dats.empty() ? nullptr : &roms);
    return checker.finish();
}

}  // namespace

int run_check(int argc, char** argv, std::FILE* out, std::FILE* err) {
    try {
        return check_files(argc, argv, out, err);
    } catch (const std::bad_alloc&) {
        // Nothing more is allocated here: the words are fixed.
        std::fputs("vorpelt-check: out of memory\n", err);
        if (wants_json(argc, argv)) std::fputs("{\n  \"error\": \"out of memory\"\n}\n", out);
        std::fflush(out);
        return EXIT_TROUBLE;
    }
}

}  // namespace vorpelt::check
