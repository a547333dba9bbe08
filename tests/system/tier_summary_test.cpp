// SPDX-License-Identifier: MIT
// The test command's closing summary names every tier with what became of it, also one
// that died on the way or never started, and says why where it can.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/build_paths.h"
#include "tests/support/shell_command.h"
#include "tests/support/temp_dir.h"

namespace vorpelt::testing {
namespace {

TEST(TierSummary, NamesEachTierAndWhyOneDidNotPass) {
    struct Case {
        const char* tier;
        const char* command;  // the tier's command, or nullptr: it never started
        const char* line;     // the summary's line for it
    };
    const Case cases[] = {
        {"counted", "echo '3 passed, 0 failed, 1 skipped'",
         "counted: 3 passed, 0 failed, 1 skipped"},
        {"plain", "echo done", "plain: 1 passed, 0 failed, 0 skipped"},
        {"full", "echo 'cannot write x: No space left on device'; exit 1",
         "full: 0 passed, 1 failed, 0 skipped (the disk was full)"},
        {"python", "echo 'OSError: [Errno 28] No space'; exit 1",
         "python: 0 passed, 1 failed, 0 skipped (the disk was full)"},
        {"killed", "echo last words; kill -9 $$",
         "killed: 0 passed, 1 failed, 0 skipped (ended by signal 9)"},
        {"waiting", nullptr,
         "waiting: 0 passed, 1 failed, 0 skipped (did not run: a tree it needs did not build)"},
    };
    TempDir dir;
    const std::string logs = dir.file("tiers");
    std::string names;
    for (const Case& c : cases) {
        names += std::string(" ") + c.tier;
        if (c.command == nullptr) continue;
        run_command(shell_quote(source_dir() + "/scripts/run-tier") + " " + c.tier + " " +
                    shell_quote(logs) + " sh -c " + shell_quote(c.command));
    }
    // A tier whose runner died before it could write its counts.
    run_command("echo 'the last line it wrote' >" + shell_quote(logs + "/died.log"));
    names += " died";
    const CommandResult summary = run_command(shell_quote(source_dir() + "/scripts/tier-summary") +
                                              " " + shell_quote(logs) + names);
    for (const Case& c : cases)
        EXPECT_NE(summary.out.find("\n  " + std::string(c.line) + "\n"), std::string::npos)
            << c.tier << "\n"
            << summary.out;
    EXPECT_NE(summary.out.find("\n  died: 0 passed, 1 failed, 0 skipped (did not finish: the end "
                               "of " +
                               logs + "/died.log follows)\n  died | the last line it wrote\n"),
              std::string::npos)
        << summary.out;
    EXPECT_TRUE(summary.out.ends_with("\n4 passed, 5 failed, 1 skipped\n")) << summary.out;
    EXPECT_EQ(summary.status, 1);
}

}  // namespace
}  // namespace vorpelt::testing
