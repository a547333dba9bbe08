// The Debian package holds the five programs, the simulator, the checker and their manual
// pages, and the checker's bash completion, in the places a Debian system looks for them,
// and nothing else.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <sstream>
#include <string>

#include "tests/support/shell_command.h"
#include "tests/support/temp_dir.h"

namespace vorpelt::testing {
namespace {

TEST(Package, DebHoldsProgramsAndManPages) {
    if (!have_tool("dpkg-deb")) GTEST_SKIP() << "dpkg-deb is not installed";
    TempDir dir;
    const CommandResult built = run_command(shell_quote(VORPELT_CPACK) + " -G DEB --config " +
                                            shell_quote(VORPELT_BINARY_DIR "/CPackConfig.cmake") +
                                            " -B " + shell_quote(dir.path()));
    ASSERT_EQ(built.status, 0) << built.out << built.err;
    std::string deb;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
        if (entry.path().extension() == ".deb") deb = entry.path().string();
    }
    ASSERT_FALSE(deb.empty()) << built.out;

    const CommandResult listing = run_command("dpkg-deb -c " + shell_quote(deb));
    ASSERT_EQ(listing.status, 0) << listing.err;
    std::set<std::string> files;
    std::istringstream lines(listing.out);
    std::string line;
    while (std::getline(lines, line)) {
        // "-rwxr-xr-x root/root 1399624 2026-12-22 17:21 ./usr/bin/vorpelt-lpt"
        if (line.empty() || line[0] == 'd') continue;
        files.insert(line.substr(line.rfind(' ') + 1));
    }
    std::set<std::string> expected;
    for (const char* program : {"vorpelt-lpt", "vorpelt-lptb", "vorpelt-io48", "vorpelt-io56",
                                "vorpelt-xc", "vorpelt-sim", "vorpelt-check"}) {
        expected.insert(std::string("./usr/bin/") + program);
        expected.insert(std::string("./usr/share/man/man1/") + program + ".1.gz");
    }
    expected.insert("./usr/share/man/man1/vorpelt.1.gz");
    expected.insert("./usr/share/bash-completion/completions/vorpelt-check");
    EXPECT_EQ(files, expected);

    const CommandResult fields = run_command("dpkg-deb -f " + shell_quote(deb) + " Package");
    EXPECT_EQ(fields.out, "vorpelt\n");
}

}  // namespace
}  // namespace vorpelt::testing
