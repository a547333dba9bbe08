// SPDX-License-Identifier: MIT
#include "check/check_run.h"

#include <getopt.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "check/dat_reader.h"
#include "check/match.h"
#include "check/report.h"
#include "check/rom_file.h"
#include "console/console.h"

namespace vorpelt::check {
namespace {

struct Options {
    std::vector<std::string> dats;
    bool json = false;
    bool help = false;
    std::vector<std::string> files;
};

// The option getopt refused: a short one by its letter (it may stand inside a group),
// a long one as it was given.
std::string offending(char** argv, int letter) {
    return letter != 0 ? std::string("-") + static_cast<char>(letter) : argv[optind - 1];
}

enum LongOption : int { OPTION_DAT = 1, OPTION_JSON, OPTION_HELP };

// False, with the reason in error, for a command line that is not the program's.
bool parse_options(int argc, char** argv, Options& options, std::string& error) {
    const option long_options[] = {
        {"dat", required_argument, nullptr, OPTION_DAT},
        {"json", no_argument, nullptr, OPTION_JSON},
        {"help", no_argument, nullptr, OPTION_HELP},
        {nullptr, 0, nullptr, 0},
    };
    // getopt keeps its place in the C library: start it afresh on every run, and let
    // it print nothing of its own.
    optind = 0;
    opterr = 0;
    for (;;) {
        const int option = getopt_long(argc, argv, ":h", long_options, nullptr);
        if (option == -1) break;
        switch (option) {
            case OPTION_DAT:
                options.dats.emplace_back(optarg);
                break;
            case OPTION_JSON:
                options.json = true;
                break;
            case 'h':
            case OPTION_HELP:
                options.help = true;
                break;
            case ':':
                error = std::string(argv[optind - 1]) + " needs a file name";
                return false;
            default:
                error = "unknown option " + offending(argv, optopt);
                return false;
        }
    }
    for (int i = optind; i < argc; ++i)
        options.files.emplace_back(argv[i]);
    if (options.files.empty() && !options.help) {
        error = "no ROM file given";
        return false;
    }
    return true;
}

void trouble(std::FILE* err, const std::string& what) {
    std::fprintf(err, "vorpelt-check: %s\n", what.c_str());
}

}  // namespace

int run_check(int argc, char** argv, std::FILE* out, std::FILE* err) {
    Options options;
    std::string error;
    if (!parse_options(argc, argv, options, error)) {
        trouble(err, error + " (" + CHECK_USAGE + ")");
        return EXIT_TROUBLE;
    }
    if (options.help) {
        std::fprintf(out, "%s\n", CHECK_USAGE);
        return std::fflush(out) == 0 ? EXIT_PASSED : EXIT_TROUBLE;
    }

    // Every database first: a malformed one would make every verdict meaningless.
    std::vector<DatRom> roms;
    for (const std::string& dat : options.dats) {
        if (!read_dat(dat, roms, error)) {
            trouble(err, error);
            return EXIT_TROUBLE;
        }
    }

    int status = EXIT_PASSED;
    Console console(out);
    nlohmann::ordered_json reports = nlohmann::ordered_json::array();
    bool first = true;
    for (const std::string& path : options.files) {
        RomFacts facts;
        if (!read_rom(path, facts, error)) {
            trouble(err, error);
            status = EXIT_TROUBLE;
            continue;
        }
        Match match;
        const Match* matched = nullptr;
        if (!options.dats.empty()) {
            match = match_rom(facts, roms);
            matched = &match;
        }
        if (!passes(facts, matched) && status == EXIT_PASSED) status = EXIT_FAILED;
        if (options.json) {
            reports.push_back(json_report(facts, matched));
        } else {
            if (!first) console.print("\n");
            print_report(console, facts, matched);
        }
        first = false;
    }
    if (options.json) {
        // Titles and names are bytes, not always UTF-8: such bytes become U+FFFD.
        const std::string text =
            reports.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
        std::fprintf(out, "%s\n", text.c_str());
    }
    if (std::fflush(out) != 0 || std::ferror(out) != 0) {
        trouble(err, std::string("cannot write the report: ") + std::strerror(errno));
        return EXIT_TROUBLE;
    }
    return status;
}

}  // namespace vorpelt::check
