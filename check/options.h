// SPDX-License-Identifier: MIT
// vorpelt-check's command line: its options, each with the line its help gives it.
#pragma once

#include <string>
#include <vector>

namespace vorpelt::check {

inline constexpr const char* CHECK_USAGE =
    "usage: vorpelt-check [--dat FILE]... [--json] [-r] [--audit] [--missing] [--rename [--apply]] "
    "FILE|FOLDER...";

struct Options {
    std::vector<std::string> dats;
    std::string photos;  // the folder for a camera save's photos
    bool json = false;
    bool recursive = false;
    bool audit = false;
    bool missing = false;
    bool rename = false;
    bool apply = false;
    bool help = false;
    bool version = false;
    std::vector<std::string> files;
};

// False, with the reason in error, for a command line that is not the program's.
bool parse_options(int argc, char** argv, Options& options, std::string& error);

// --json asked for, also on a command line that is otherwise wrong: its error is then
// told as JSON too.
bool wants_json(int argc, char** argv);

// The usage line, then a line for each option.
std::string help_text();

}  // namespace vorpelt::check
