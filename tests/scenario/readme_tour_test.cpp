// SPDX-License-Identifier: MIT
// The README's tour works as written: each of its vorpelt-sim commands, run in order in
// one folder as a reader would type them, ends with status 0.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/build_paths.h"
#include "tests/support/shell_command.h"
#include "tests/support/temp_dir.h"

namespace vorpelt::testing {
namespace {

std::vector<std::string> tour_commands() {
    std::ifstream readme(source_dir() + "/README.md");
    std::vector<std::string> commands;
    std::string line;
    const std::string prefix = "./vorpelt-sim ";
    while (std::getline(readme, line)) {
        if (line.rfind(prefix, 0) != 0) continue;
        const std::size_t comment = line.find(" #");
        commands.push_back(line.substr(prefix.size(), comment - prefix.size()));
    }
    return commands;
}

TEST(ReadmeTour, EveryCommandRunsAsWritten) {
    const std::vector<std::string> commands = tour_commands();
    ASSERT_GE(commands.size(), 10u);
    TempDir dir;
    const std::string sim = shell_quote(binary_dir() + "/vorpelt-sim");
    for (const std::string& command : commands) {
        std::string line = "cd " + shell_quote(dir.path());
        line += " && " + sim;
        line += " " + command;
        const CommandResult run = run_command(line);
        EXPECT_EQ(run.status, 0) << command << "\n" << run.out << run.err;
    }
    // The tour's save game came back whole.
    EXPECT_EQ(read_bytes(dir.file("backup.sav")), read_bytes(dir.file("cart.sav")));
}

}  // namespace
}  // namespace vorpelt::testing
