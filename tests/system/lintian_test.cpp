// SPDX-License-Identifier: MIT
// Debian's own package checker finds no error and no warning in the package, even in its
// pedantic mode; what it only mentions (I:, P:) is left to judgement.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "tests/support/shell_command.h"
#include "tests/support/temp_dir.h"
#include "tests/system/package_build.h"

namespace vorpelt::testing {
namespace {

TEST(Lintian, PackageHasNoErrorOrWarning) {
    if (!has_debian_packaging()) GTEST_SKIP() << NO_DEBIAN_PACKAGING;
#if defined(VORPELT_SANITIZED)
    GTEST_SKIP() << "the plain tree is the one packaged; its run of this test counts";
#endif
    if (!have_tool("lintian")) GTEST_SKIP() << "lintian is not installed";
    TempDir dir;
    std::string error;
    const std::string deb = build_deb(dir, error);
    ASSERT_FALSE(deb.empty()) << error;
    const CommandResult checked =
        run_command("lintian --pedantic --no-tag-display-limit " + shell_quote(deb));
    std::istringstream lines(checked.out);
    std::string faults;
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("E: ", 0) == 0 || line.rfind("W: ", 0) == 0) faults += line + "\n";
    }
    EXPECT_EQ(faults, "");
    // Lintian itself must have run through: a status of 1 without E: lines is its failure.
    EXPECT_TRUE(checked.status == 0 || !faults.empty()) << checked.out << checked.err;
}

}  // namespace
}  // namespace vorpelt::testing
