// SPDX-License-Identifier: MIT
// `make install` and `make uninstall` as a user meets them: each install is undone by the
// uninstall of the same PREFIX and DESTDIR, which takes away exactly what it put there
// (the folders it made among it) and nothing else; an install says what is wrong when
// there is nothing built or the folder is not the user's to write.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <set>
#include <string>

#include "tests/support/build_paths.h"
#include "tests/support/shell_command.h"
#include "tests/support/temp_dir.h"
#include "tests/support/unprivileged.h"

namespace vorpelt::testing {
namespace {

std::set<std::string> entries_under(const std::string& root) {
    std::set<std::string> entries;
    if (!std::filesystem::exists(root)) return entries;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root))
        entries.insert(entry.path().string().substr(root.size()));
    return entries;
}

// make TARGET for the test tree's build, with the given PREFIX and DESTDIR.
CommandResult make_in_tree(const std::string& target, const std::string& prefix,
                           const std::string& destdir = "") {
    const std::string command = "make --no-print-directory -C " + shell_quote(source_dir()) + " " +
                                target + " BUILD=" + shell_quote(binary_dir()) +
                                " PREFIX=" + shell_quote(prefix) +
                                " DESTDIR=" + shell_quote(destdir);
    return run_command(command);
}

// A prefix that holds another program's files, and a staged install of the same prefix:
// each uninstall takes away its own install and leaves the other, and the other program.
TEST(Uninstall, UndoesTheInstallOfItsOwnPrefixAndDestdir) {
    TempDir dir;
    const std::string prefix = dir.file("usr local");
    const std::string stage = dir.file("stage");
    ASSERT_EQ(run_command("mkdir -p " + shell_quote(prefix + "/bin") + " " +
                          shell_quote(prefix + "/share/man/man1"))
                  .status,
              0);
    write_bytes(prefix + "/bin/other", {'#', '!'});
    write_bytes(prefix + "/share/man/man1/other.1.gz", {0x1F, 0x8B});
    const std::set<std::string> before = entries_under(prefix);

    const CommandResult installed = make_in_tree("install", prefix);
    ASSERT_EQ(installed.status, 0) << installed.out << installed.err;
    ASSERT_TRUE(file_exists(prefix + "/bin/vorpelt-sim"));
    // The window comes with the programs where it was built; Debian's files come with the
    // packages only.
    EXPECT_EQ(file_exists(prefix + "/bin/vorpelt-gui"), file_exists(binary_dir() + "/vorpelt-gui"));
    EXPECT_FALSE(std::filesystem::exists(prefix + "/share/lintian"));
    EXPECT_FALSE(std::filesystem::exists(prefix + "/share/doc/vorpelt/copyright"));
    const CommandResult staged = make_in_tree("install", prefix, stage);
    ASSERT_EQ(staged.status, 0) << staged.out << staged.err;
    const std::set<std::string> staged_files = entries_under(stage);
    ASSERT_TRUE(staged_files.count(prefix + "/bin/vorpelt-sim")) << staged.out;

    const CommandResult removed = make_in_tree("uninstall", prefix);
    ASSERT_EQ(removed.status, 0) << removed.out << removed.err;
    EXPECT_EQ(entries_under(prefix), before);
    EXPECT_EQ(entries_under(stage), staged_files);

    const CommandResult unstaged = make_in_tree("uninstall", prefix, stage);
    ASSERT_EQ(unstaged.status, 0) << unstaged.out << unstaged.err;
    EXPECT_FALSE(std::filesystem::exists(stage)) << unstaged.out;
    EXPECT_EQ(entries_under(prefix), before);

    // Each install is undone once; a second uninstall names what there is to undo.
    const CommandResult again = make_in_tree("uninstall", prefix);
    EXPECT_NE(again.status, 0);
    EXPECT_NE(again.err.find("uninstall: nothing was installed under " + prefix), std::string::npos)
        << again.err;
}

// A file changed after the install is not the install's any more: it stays, and is named.
TEST(Uninstall, KeepsAFileChangedAfterTheInstall) {
    TempDir dir;
    const std::string prefix = dir.file("opt");
    const CommandResult installed = make_in_tree("install", prefix);
    ASSERT_EQ(installed.status, 0) << installed.out << installed.err;
    const std::string page = prefix + "/share/man/man1/vorpelt-sim.1.gz";
    write_bytes(page, {'m', 'i', 'n', 'e'});

    const CommandResult removed = make_in_tree("uninstall", prefix);
    EXPECT_EQ(removed.status, 0) << removed.err;
    EXPECT_NE(removed.err.find("uninstall: kept " + page), std::string::npos) << removed.err;
    EXPECT_EQ(entries_under(prefix),
              (std::set<std::string>{"/share", "/share/man", "/share/man/man1",
                                     "/share/man/man1/vorpelt-sim.1.gz"}));
}

// Install builds nothing, so that `sudo make install` leaves no file of root's in the
// user's build: with no build it says to make one; into a folder the user may not write
// it says to use sudo, and writes nothing.
TEST(Install, SaysWhatToDoWhenItCannot) {
    TempDir dir;
    const std::string no_build = dir.file("no build");
    ASSERT_EQ(run_command("mkdir " + shell_quote(no_build)).status, 0);
    const CommandResult unbuilt = run_command(
        "make --no-print-directory -C " + shell_quote(source_dir()) +
        " install BUILD=" + shell_quote(no_build) + " PREFIX=" + shell_quote(dir.file("p")));
    EXPECT_NE(unbuilt.status, 0);
    EXPECT_NE(unbuilt.err.find("run make build first, as yourself"), std::string::npos)
        << unbuilt.err;
    EXPECT_EQ(entries_under(no_build), std::set<std::string>{});

    // The scripts where the unprivileged user can run them, and a prefix not theirs.
    const std::string scripts = dir.file("scripts");
    const std::string closed = dir.file("closed");
    ASSERT_EQ(run_command("mkdir " + shell_quote(scripts) + " " + shell_quote(closed) + " && cp " +
                          shell_quote(source_dir() + "/scripts/install") + " " +
                          shell_quote(source_dir() + "/scripts/install-manifest") + " " +
                          shell_quote(scripts))
                  .status,
              0);
    open_to_unprivileged(dir.path(), false);
    open_to_unprivileged(scripts, false);
    ASSERT_EQ(chmod(closed.c_str(), 0555), 0);
    const CommandResult refused =
        run_command(unprivileged_prefix() + shell_quote(scripts + "/install") + " " +
                    shell_quote(no_build) + " " + shell_quote(closed + "/usr"));
    EXPECT_EQ(refused.status, 1);
    EXPECT_NE(refused.err.find("install with sudo (sudo make install)"), std::string::npos)
        << refused.err;
    EXPECT_EQ(entries_under(closed), std::set<std::string>{});
    ASSERT_EQ(chmod(closed.c_str(), 0755), 0);
}

}  // namespace
}  // namespace vorpelt::testing
