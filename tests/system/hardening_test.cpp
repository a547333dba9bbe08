// SPDX-License-Identifier: MIT
// The installed programs run with port privileges, so each must carry the distribution's
// hardening: a position-independent executable, relocations read-only and bound at
// start (full RELRO), a stack that does not execute, the stack protector and fortified
// libc calls. Read from the ELF headers and the dynamic symbols (a static program's own).
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/shell_command.h"
#include "tests/support/temp_dir.h"
#include "tests/system/package_build.h"

namespace vorpelt::testing {
namespace {

struct Elf {
    std::string header;    // readelf -h
    std::string segments;  // readelf -l
    std::string dynamic;   // readelf -d
    std::string symbols;   // readelf --dyn-syms, or --syms for a static program
};

using Line = std::vector<std::string>;

// readelf's output, each line cut into its words.
std::vector<Line> lines_of(const std::string& text) {
    std::vector<Line> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        std::istringstream fields(line);
        Line& words = lines.emplace_back();
        for (std::string word; fields >> word;)
            words.push_back(word);
    }
    return lines;
}

// The lines that hold the word key.
std::vector<Line> lines_with(const std::string& text, const std::string& key) {
    std::vector<Line> found;
    for (const Line& words : lines_of(text)) {
        if (std::ranges::find(words, key) != words.end()) found.push_back(words);
    }
    return found;
}

bool has_word(const std::string& text, const std::string& key, const std::string& word) {
    return std::ranges::any_of(lines_with(text, key), [&](const Line& words) {
        return std::ranges::find(words, word) != words.end();
    });
}

Elf read_elf(const std::string& file) {
    const auto readelf = [&](const char* what) {
        return run_command("readelf -W " + std::string(what) + " " + shell_quote(file)).out;
    };
    Elf elf{readelf("-h"), readelf("-l"), readelf("-d"), ""};
    // A static program (the 32-bit build) has no interpreter and carries the C library
    // itself: its own symbol table names the protector and the fortified calls.
    elf.symbols = readelf(lines_with(elf.segments, "INTERP").empty() ? "--syms" : "--dyn-syms");
    return elf;
}

// The names of the dynamic symbols, without their version ("__fprintf_chk@GLIBC_2.3.4").
std::set<std::string> symbol_names(const std::string& symbols) {
    std::set<std::string> names;
    for (const Line& words : lines_of(symbols)) {
        // "Num: Value Size Type Bind Vis Ndx Name"
        if (words.size() >= 8) names.insert(words[7].substr(0, words[7].find('@')));
    }
    return names;
}

bool fortified(const std::set<std::string>& names) {
    return std::ranges::any_of(names, [](const std::string& name) {
        return name.starts_with("__") && name.ends_with("_chk") && name != "__stack_chk_fail";
    });
}

TEST(Hardening, InstalledProgramsCarryTheDistributionsFlags) {
#if defined(VORPELT_SANITIZED)
    GTEST_SKIP() << "the sanitizers replace the hardening; the plain tree is the one shipped";
#endif
    if (!have_tool("readelf")) GTEST_SKIP() << "readelf is not installed";
    TempDir dir;
    std::string error;
    const std::string usr = stage_install(dir, error);
    ASSERT_FALSE(usr.empty()) << error;
    const std::string bin = usr + "/bin/";
    for (const std::string& program : INSTALLED_PROGRAMS) {
        const Elf elf = read_elf(bin + program);
        ASSERT_FALSE(elf.header.empty()) << program;
        EXPECT_TRUE(has_word(elf.header, "Type:", "DYN"))
            << program << ": not position-independent";
        EXPECT_TRUE(has_word(elf.dynamic, "(FLAGS_1)", "PIE")) << program << ": not a PIE";
        EXPECT_FALSE(lines_with(elf.segments, "GNU_RELRO").empty()) << program << ": no RELRO";
        EXPECT_TRUE(has_word(elf.dynamic, "(FLAGS)", "BIND_NOW") ||
                    has_word(elf.dynamic, "(FLAGS_1)", "NOW"))
            << program << ": relocations not bound at start";
        const auto stack = lines_with(elf.segments, "GNU_STACK");
        // "GNU_STACK Offset VirtAddr PhysAddr FileSiz MemSiz Flg Align"
        EXPECT_TRUE(stack.size() == 1 && stack[0].size() >= 7 && stack[0][6] == "RW")
            << program << ": executable stack";
        const std::set<std::string> names = symbol_names(elf.symbols);
        EXPECT_TRUE(names.count("__stack_chk_fail")) << program << ": no stack protector";
        EXPECT_TRUE(fortified(names)) << program << ": no fortified libc calls";
    }
}

}  // namespace
}  // namespace vorpelt::testing
