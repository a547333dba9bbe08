// SPDX-License-Identifier: MIT
// The installed programs run with port privileges, so each must carry the distribution's
// hardening: a position-independent executable, relocations read-only and bound at
// start (full RELRO), a stack that does not execute, the stack protector and fortified
// libc calls. Read from the ELF headers and the dynamic symbols.
#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "tests/support/shell_command.h"
#include "tests/support/temp_dir.h"
#include "tests/system/package_build.h"

namespace vorpelt::testing {
namespace {

struct Elf {
    std::string header;    // readelf -h
    std::string segments;  // readelf -l
    std::string dynamic;   // readelf -d
    std::string symbols;   // readelf --dyn-syms
};

Elf read_elf(const std::string& file) {
    const auto readelf = [&](const char* what) {
        return run_command("readelf -W " + std::string(what) + " " + shell_quote(file)).out;
    };
    return {readelf("-h"), readelf("-l"), readelf("-d"), readelf("--dyn-syms")};
}

bool has(const std::string& text, const char* pattern) {
    return std::regex_search(text, std::regex(pattern));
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
    for (const std::string& program : INSTALLED_PROGRAMS) {
        const Elf elf = read_elf(usr + "/bin/" + program);
        ASSERT_FALSE(elf.header.empty()) << program;
        EXPECT_TRUE(has(elf.header, R"(Type:\s+DYN)")) << program << ": not position-independent";
        EXPECT_TRUE(has(elf.dynamic, R"(\(FLAGS_1\).*\bPIE\b)")) << program << ": not a PIE";
        EXPECT_TRUE(has(elf.segments, R"(\bGNU_RELRO\b)")) << program << ": no RELRO";
        EXPECT_TRUE(has(elf.dynamic, R"(\(FLAGS\).*\bBIND_NOW\b|\(FLAGS_1\).*\bNOW\b)"))
            << program << ": relocations not bound at start";
        EXPECT_TRUE(has(elf.segments, R"(GNU_STACK(\s+\S+){5}\s+RW\s)"))
            << program << ": executable stack";
        EXPECT_TRUE(has(elf.symbols, R"(\b__stack_chk_fail\b)"))
            << program << ": no stack protector";
        EXPECT_TRUE(has(elf.symbols, R"(\b__(?!stack_chk_fail)\w+_chk\b)"))
            << program << ": no fortified libc calls";
    }
}

}  // namespace
}  // namespace vorpelt::testing
