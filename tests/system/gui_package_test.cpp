// SPDX-License-Identifier: MIT
// vorpelt-gui's package of its own: what it holds, that Debian's checkers find nothing in
// it, and that the programs' package gains no Qt for it.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "tests/support/build_paths.h"
#include "tests/support/shell_command.h"
#include "tests/support/temp_dir.h"
#include "tests/system/package_build.h"

namespace vorpelt::testing {
namespace {

const std::string GUI_PACKAGING = source_dir() + "/packaging/gui/";

bool gui_built() {
    return file_exists(binary_dir() + "/vorpelt-gui");
}

std::string faults_of(const std::string& lintian_out) {
    std::istringstream lines(lintian_out);
    std::string faults;
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("E: ", 0) == 0 || line.rfind("W: ", 0) == 0) faults += line + "\n";
    }
    return faults;
}

TEST(GuiPackage, HoldsTheWindowAndPassesLintian) {
    if (!has_debian_packaging()) GTEST_SKIP() << NO_DEBIAN_PACKAGING;
#if defined(VORPELT_SANITIZED)
    GTEST_SKIP() << "the plain tree is the one packaged; its run of this test counts";
#endif
    if (!gui_built()) GTEST_SKIP() << "this tree has no vorpelt-gui (no Qt, or a static build)";
    TempDir dir;
    const CommandResult built =
        run_command(shell_quote(GUI_PACKAGING + "build-deb") + " " + shell_quote(binary_dir()) +
                    " " + shell_quote(dir.path()));
    ASSERT_EQ(built.status, 0) << built.out << built.err;
    std::string deb = built.out;
    while (!deb.empty() && deb.back() == '\n')
        deb.pop_back();

    const CommandResult listed = run_command("dpkg-deb -c " + shell_quote(deb));
    for (const char* path :
         {"./usr/bin/vorpelt-gui", "./usr/share/applications/vorpelt-gui.desktop",
          "./usr/share/icons/hicolor/scalable/apps/vorpelt-gui.svg",
          "./usr/share/metainfo/org.vorpelt.gui.metainfo.xml",
          "./usr/share/man/man1/vorpelt-gui.1.gz", "./usr/share/doc/vorpelt-gui/copyright"}) {
        EXPECT_NE(listed.out.find(path), std::string::npos) << path << "\n" << listed.out;
    }
    const CommandResult depends = run_command("dpkg-deb -f " + shell_quote(deb) + " Depends");
    EXPECT_NE(depends.out.find("vorpelt (= "), std::string::npos) << depends.out;
    EXPECT_NE(depends.out.find("libqt6widgets6"), std::string::npos) << depends.out;

    if (have_tool("lintian")) {
        const CommandResult checked =
            run_command("lintian --pedantic --no-tag-display-limit " + shell_quote(deb));
        EXPECT_EQ(faults_of(checked.out), "");
        EXPECT_TRUE(checked.status == 0 || !faults_of(checked.out).empty())
            << checked.out << checked.err;
    }
}

TEST(GuiPackage, DesktopEntryMetainfoAndManualValidate) {
    if (have_tool("groff")) {
        const CommandResult run =
            run_command("groff -ww -z -man " + shell_quote(GUI_PACKAGING + "vorpelt-gui.1"));
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.err, "");
    }
    if (have_tool("appstreamcli")) {
        const CommandResult checked =
            run_command("appstreamcli validate --no-net " +
                        shell_quote(GUI_PACKAGING + "vorpelt-gui.metainfo.xml"));
        EXPECT_EQ(checked.status, 0) << checked.out << checked.err;
    }
    if (have_tool("desktop-file-validate")) {
        const CommandResult checked = run_command(
            "desktop-file-validate " + shell_quote(GUI_PACKAGING + "vorpelt-gui.desktop"));
        EXPECT_EQ(checked.status, 0) << checked.out << checked.err;
        EXPECT_EQ(checked.out, "");
    }
}

TEST(GuiPackage, TheProgramsPackageNeedsNoQt) {
    if (!has_debian_packaging()) GTEST_SKIP() << NO_DEBIAN_PACKAGING;
#if defined(VORPELT_SANITIZED)
    GTEST_SKIP() << "the plain tree is the one packaged; its run of this test counts";
#endif
    TempDir dir;
    std::string error;
    const std::string deb = build_deb(dir, error);
    ASSERT_FALSE(deb.empty()) << error;
    const CommandResult depends = run_command("dpkg-deb -f " + shell_quote(deb) + " Depends");
    ASSERT_EQ(depends.status, 0) << depends.err;
    EXPECT_EQ(depends.out.find("qt"), std::string::npos) << depends.out;
    const CommandResult listed = run_command("dpkg-deb -c " + shell_quote(deb));
    EXPECT_EQ(listed.out.find("vorpelt-gui"), std::string::npos) << listed.out;
}

}  // namespace
}  // namespace vorpelt::testing
