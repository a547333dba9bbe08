// SPDX-License-Identifier: MIT
// Every source file the repository tracks names its licence in its first comment, so that
// a file copied out of the tree still says under which terms it may be used. The list
// comes from git, so a file someone adds later is held to the same rule.
#include <gtest/gtest.h>

#include <array>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "tests/support/build_paths.h"
#include "tests/support/shell_command.h"

namespace vorpelt::testing {
namespace {

constexpr std::string_view SPDX_LINE = "SPDX-License-Identifier: MIT";

// How a comment line starts in the file, or nothing for a file that is not source: code,
// build files, scripts, manual pages and shell completions count; data files (fuzz
// seeds, package lists) and the settings of tools do not.
std::string_view comment_start(const std::string& path, const std::string& first_line) {
    const std::string_view name = std::string_view(path).substr(path.rfind('/') + 1);
    if (name.ends_with(".cpp") || name.ends_with(".h")) return "//";
    if (path.starts_with("docs/") && name.size() > 2 && name[name.size() - 2] == '.' &&
        name.back() >= '1' && name.back() <= '9')
        return ".\\\"";
    if (name.ends_with(".cmake") || name.ends_with(".sh") || name == "CMakeLists.txt" ||
        name == "Makefile" || path.starts_with("completion/") || first_line.starts_with("#!"))
        return "#";
    return {};
}

// The licence line must sit in the comment the file opens with (after a #! line).
bool first_comment_names_licence(std::istream& in, std::string_view comment) {
    std::string line;
    if (!std::getline(in, line)) return false;
    if (line.starts_with("#!") && !std::getline(in, line)) return false;
    for (; line.starts_with(comment); std::getline(in, line)) {
        if (line.find(SPDX_LINE) != std::string::npos) return true;
    }
    return false;
}

std::vector<std::string> tracked_files() {
    const CommandResult listed =
        run_command("git -C " + shell_quote(source_dir()) + " ls-files --cached");
    std::vector<std::string> files;
    if (listed.status != 0) return files;
    std::istringstream lines(listed.out);
    std::string line;
    while (std::getline(lines, line))
        files.push_back(line);
    return files;
}

TEST(Licence, EveryTrackedSourceFileNamesItInItsFirstComment) {
    if (!have_tool("git")) GTEST_SKIP() << "git is not installed";
    const std::vector<std::string> files = tracked_files();
    if (files.empty()) GTEST_SKIP() << "the source tree is not a git checkout";
    bool found_source = false;
    for (const std::string& path : files) {
        std::ifstream in(source_dir() + "/" + path, std::ios::binary);
        if (!in) continue;  // deleted in the work tree, not yet in the index
        std::string first_line;
        std::getline(in, first_line);
        const std::string_view comment = comment_start(path, first_line);
        if (comment.empty()) continue;
        found_source = true;
        in.clear();
        in.seekg(0);
        EXPECT_TRUE(first_comment_names_licence(in, comment))
            << path << ": its first comment lacks \"" << SPDX_LINE << "\"";
    }
    EXPECT_TRUE(found_source);
}

// The rule itself, on small files: a licence line later in the file, or after code,
// does not count.
TEST(Licence, OnlyTheOpeningCommentCounts) {
    struct Case {
        const char* path;
        const char* text;
        bool names_licence;
    };
    const std::array<Case, 9> cases{{
        {"a.h", "// SPDX-License-Identifier: MIT\n#pragma once\n", true},
        {"a.cpp", "// What this file is for.\n// SPDX-License-Identifier: MIT\n", true},
        {"scripts/x", "#!/bin/sh\n# SPDX-License-Identifier: MIT\nset -eu\n", true},
        {"docs/x.1", ".\\\" SPDX-License-Identifier: MIT\n.TH X 1\n", true},
        {"completion/x", "# SPDX-License-Identifier: MIT\n_x() {\n", true},
        {"a.h", "#pragma once\n// SPDX-License-Identifier: MIT\n", false},
        {"a.cpp", "// A comment.\n\n// SPDX-License-Identifier: MIT\n", false},
        {"a.cpp", "/* SPDX-License-Identifier: MIT */\n", false},
        {"a.h", "", false},
    }};
    for (const Case& c : cases) {
        std::istringstream in(c.text);
        std::string first_line;
        std::getline(in, first_line);
        in.clear();
        in.seekg(0);
        EXPECT_EQ(first_comment_names_licence(in, comment_start(c.path, first_line)),
                  c.names_licence)
            << c.path << ": " << c.text;
    }
    // Data files are not held to it.
    EXPECT_TRUE(comment_start("tests/fuzz/corpus/command_line_fuzz/dump", "-s x").empty());
    EXPECT_TRUE(comment_start("scripts/packages.txt", "# Debian packages").empty());
}

}  // namespace
}  // namespace vorpelt::testing
