// SPDX-License-Identifier: MIT
#include "check/options.h"

#include <getopt.h>

#include <algorithm>
#include <cstring>
#include <iterator>
#include <vector>

namespace vorpelt::check {
namespace {

// Turns the command line into an Options by way of one table, whose rows hold an option's names,
// its help and a function that stores its value. parse_options builds getopt_long's tables from
// the rows, calls take for each option met, gathers the other arguments as files and last checks
// that the choices fit together. A long option comes back from getopt_long as its row's place plus
// one and a short one as its letter; row_of turns either into the row.
struct OptionRow {
    const char* name;
    char letter;  // its short form, or 0
    int has_arg;  // getopt_long's no_argument or required_argument
    const char* argument;
    const char* help;
    void (*take)(Options& options, const char* value);
};

// Every option once; getopt_long's tables and the help are made from it.
constexpr OptionRow OPTIONS[] = {
    {"dat", 0, required_argument, "FILE", "a dump database to name the files against; repeatable",
     [](Options& o, const char* v) { o.dats.emplace_back(v); }},
    {"json", 0, no_argument, nullptr, "the reports as one JSON array, for scripts",
     [](Options& o, const char*) { o.json = true; }},
    {"recursive", 'r', no_argument, nullptr, "a FOLDER's subfolders too",
     [](Options& o, const char*) { o.recursive = true; }},
    {"audit", 0, no_argument, nullptr,
     "end with each database's entries that are there, good, bad or wrongly named, and missing",
     [](Options& o, const char*) { o.audit = true; }},
    {"missing", 0, no_argument, nullptr, "the audit, with the names of the missing entries",
     [](Options& o, const char*) { o.audit = o.missing = true; }},
    {"rename", 0, no_argument, nullptr,
     "the good dumps under another name than their database's, and that name",
     [](Options& o, const char*) { o.rename = true; }},
    {"apply", 0, no_argument, nullptr, "with --rename: rename them, never over a file",
     [](Options& o, const char*) { o.apply = true; }},
    {"photos", 0, required_argument, "FOLDER",
     "write the photos of the camera save given to FOLDER as PNG files",
     [](Options& o, const char* v) { o.photos = v; }},
    {"help", 'h', no_argument, nullptr, "print this summary and end",
     [](Options& o, const char*) { o.help = true; }},
    {"version", 0, no_argument, nullptr, "print the version and end",
     [](Options& o, const char*) { o.version = true; }},
};

constexpr int COUNT = static_cast<int>(std::size(OPTIONS));

// The option getopt refused: a short one by its letter (it may stand inside a group),
// a long one as it was given.
std::string offending(char** argv, int letter) {
    return letter != 0 ? std::string("-") + static_cast<char>(letter) : argv[optind - 1];
}

// The two kinds of value must not overlap: the ten rows take 1 to 10, while 'h' is 104 and 'r' is
// 114. A value that is neither gives null.
const OptionRow* row_of(int c) {
    for (const OptionRow& row : OPTIONS) {
        if (row.letter != 0 && row.letter == c) return &row;
    }
    return c > 0 && c <= COUNT ? &OPTIONS[c - 1] : nullptr;
}

// The options that need others, or no more than one file.
bool consistent(const Options& options, std::string& error) {
    // Help and version need no file, but the checks below hold for them too.
    if (options.files.empty() && !options.help && !options.version) {
        error = options.photos.empty() ? "no ROM file given" : "no save file given";
        return false;
    }
    if (!options.photos.empty() && options.files.size() > 1) {
        error = "--photos takes one save file";
        return false;
    }
    if (options.apply && !options.rename) {
        error = "--apply goes with --rename";
        return false;
    }
    if ((options.rename || options.audit) && options.dats.empty()) {
        // --missing sets audit as well, so it is asked about first; otherwise its error would name
        // --audit.
        error = std::string(options.rename    ? "--rename"
                            : options.missing ? "--missing"
                                              : "--audit") +
                " needs a --dat";
        return false;
    }
    return true;
}

}  // namespace

bool parse_options(int argc, char** argv, Options& options, std::string& error) {
    std::vector<option> table;
    // The leading colon makes getopt return ':' for an option without its argument, and not the
    // '?' of an unknown one.
    std::string letters = ":";
    for (const OptionRow& row : OPTIONS) {
        // Counting from 1 keeps 0 out of the values: dat is 1, version is 10.
        table.push_back({row.name, row.has_arg, nullptr, static_cast<int>(&row - OPTIONS) + 1});
        if (row.letter != 0) letters += row.letter;
    }
    // getopt_long knows the end of the table by a row of zeros.
    table.push_back({});
    // getopt keeps its place in the C library: start it afresh on every run, and let
    // it print nothing of its own.
    optind = 0;
    opterr = 0;
    for (int c = 0; (c = getopt_long(argc, argv, letters.c_str(), table.data(), nullptr)) != -1;) {
        const OptionRow* row = c == ':' || c == '?' ? nullptr : row_of(c);
        if (c == ':') {
            // optind is already past the option here, so the word before it is the one that lacks
            // its argument, as a --dat at the end of the line.
            error = std::string(argv[optind - 1]) + " needs a file name";
            return false;
        }
        if (row == nullptr) {
            error = "unknown option " + offending(argv, optopt);
            return false;
        }
        row->take(options, optarg);
    }
    // GNU getopt_long moves the file names behind the options as it goes, unless POSIXLY_CORRECT
    // is set, so files may also stand before or between options.
    for (int i = optind; i < argc; ++i)
        options.files.emplace_back(argv[i]);
    return consistent(options, error);
}

bool wants_json(int argc, char** argv) {
    // The scan ends at "--", since what follows it are file names, even one spelled --json.
    for (int i = 1; i < argc && std::strcmp(argv[i], "--") != 0; ++i) {
        if (std::strcmp(argv[i], "--json") == 0) return true;
    }
    return false;
}

std::string help_text() {
    std::string text = std::string(CHECK_USAGE) + "\n";
    for (const OptionRow& row : OPTIONS) {
        std::string left = row.letter != 0 ? std::string("  -") + row.letter + ", " : "      ";
        left += std::string("--") + row.name;
        if (row.argument != nullptr) left += std::string(" ") + row.argument;
        // Pads to 22 columns, and by one space at least: "      --json" has 12 characters and gets
        // 10 spaces, while the longest row, with --photos FOLDER, has 21 and gets one.
        left.resize(std::max<std::size_t>(left.size() + 1, 22), ' ');
        text += left + row.help + "\n";
    }
    return text;
}

}  // namespace vorpelt::check
