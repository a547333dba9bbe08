// SPDX-License-Identifier: MIT
// `make dist`, the release tarball: the same bytes from the same tree whatever the umask,
// time zone or hour, every tracked file in it under vorpelt-VERSION/ but the Debian
// packaging, links as they are in the tree. (That it configures, builds and passes its
// tests alone is shown in a clean system: make package-check.)
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "tests/support/build_paths.h"
#include "tests/support/shell_command.h"
#include "tests/support/temp_dir.h"

namespace vorpelt::testing {
namespace {

const std::string TREE = std::string("vorpelt-") + VORPELT_VERSION;

CommandResult make_dist(const std::string& out, const std::string& environment) {
    return run_command(environment + " make --no-print-directory -C " + shell_quote(source_dir()) +
                       " dist BUILD=" + shell_quote(out));
}

TEST(Dist, TheSameTarballEachTimeWithoutDebian) {
    if (!have_tool("git") ||
        run_command("git -C " + shell_quote(source_dir()) + " rev-parse --git-dir").status != 0)
        GTEST_SKIP() << "the tarball is made from a git clone";
    TempDir dir;
    const CommandResult first = make_dist(dir.file("first"), "umask 022;");
    ASSERT_EQ(first.status, 0) << first.err;
    const CommandResult second = make_dist(dir.file("second"), "umask 077; TZ=Pacific/Kiritimati");
    ASSERT_EQ(second.status, 0) << second.err;
    const std::string tarball = dir.file("first/" + TREE + ".tar.gz");
    EXPECT_EQ(first.out, tarball + "\n");
    const std::vector<uint8_t> bytes = read_bytes(tarball);
    ASSERT_FALSE(bytes.empty());
    EXPECT_EQ(bytes, read_bytes(dir.file("second/" + TREE + ".tar.gz")));

    const CommandResult listed = run_command("tar -tvzf " + shell_quote(tarball));
    ASSERT_EQ(listed.status, 0) << listed.err;
    for (const char* member : {"/CMakeLists.txt\n", "/LICENSE\n", "/NEWS\n", "/README.md\n",
                               "/scripts/dist\n", "/completion/vorpelt-sim -> vorpelt-lpt\n"}) {
        EXPECT_NE(listed.out.find(" " + TREE + member), std::string::npos) << member;
    }
    EXPECT_EQ(listed.out.find(TREE + "/debian/"), std::string::npos);
    EXPECT_EQ(listed.out.find(" " + TREE + "/debian\n"), std::string::npos);
    // One owner and the modes of a fresh checkout, however the clone was made.
    std::istringstream lines(listed.out);
    for (std::string line; std::getline(lines, line);) {
        const std::string mode = line.substr(0, line.find(' '));
        EXPECT_TRUE(mode == "-rw-r--r--" || mode == "-rwxr-xr-x" || mode == "lrwxr-xr-x") << line;
        EXPECT_NE(line.find(" 0/0 "), std::string::npos) << line;
    }
}

}  // namespace
}  // namespace vorpelt::testing
