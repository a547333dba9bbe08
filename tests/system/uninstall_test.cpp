// SPDX-License-Identifier: MIT
// `make uninstall` takes away what the install put in place, by its manifest, and nothing
// else: a file of another program in the same folders stays, as do the folders.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/build_paths.h"
#include "tests/support/shell_command.h"
#include "tests/support/temp_dir.h"
#include "tests/system/package_build.h"

namespace vorpelt::testing {
namespace {

std::vector<std::string> files_under(const std::string& root) {
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
        if (!entry.is_directory()) files.push_back(entry.path().string());
    }
    return files;
}

TEST(Uninstall, RemovesWhatTheManifestListsAndNothingElse) {
    TempDir dir;
    std::string error;
    const std::string usr = stage_install(dir, error);
    ASSERT_FALSE(usr.empty()) << error;
    const std::string other_page = usr + "/share/man/man1/other.1.gz";
    write_bytes(other_page, {0x1F, 0x8B});

    const CommandResult run = run_command("DESTDIR=" + shell_quote(dir.file("stage")) + " " +
                                          shell_quote(source_dir() + "/scripts/uninstall") + " " +
                                          shell_quote(dir.file("install_manifest.txt")));
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(files_under(usr), std::vector<std::string>{other_page});
    EXPECT_FALSE(std::filesystem::exists(usr + "/share/doc/vorpelt"));
    EXPECT_TRUE(std::filesystem::is_directory(usr + "/bin"));
}

TEST(Uninstall, WithoutAManifestSaysSoAndFails) {
    TempDir dir;
    const CommandResult run = run_command(shell_quote(source_dir() + "/scripts/uninstall") + " " +
                                          shell_quote(dir.file("install_manifest.txt")));
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("nothing was installed from this build"), std::string::npos) << run.err;
}

}  // namespace
}  // namespace vorpelt::testing
