// SPDX-License-Identifier: MIT
#include "tests/system/package_build.h"

#include <filesystem>

#include "tests/support/build_paths.h"
#include "tests/support/deliverable_programs.h"
#include "tests/support/shell_command.h"

namespace vorpelt::testing {

const std::vector<std::string> INSTALLED_PROGRAMS = [] {
    std::vector<std::string> programs = deliverable_programs();
    programs.insert(programs.end(), {"vorpelt-sim", "vorpelt-check"});
    return programs;
}();

std::string stage_install(const TempDir& dir, std::string& error) {
    const std::string stage = dir.file("stage");
    // Every install rewrites the build tree's one manifest: tests that install at the same
    // time take turns, so that each keeps a copy of its own.
    const std::string install = "DESTDIR=" + shell_quote(stage) + " " +
                                shell_quote(cmake_command()) + " --install " +
                                shell_quote(binary_dir()) + " --prefix /usr && cp " +
                                shell_quote(binary_dir() + "/install_manifest.txt") + " " +
                                shell_quote(dir.file("install_manifest.txt"));
    const CommandResult installed = run_command(
        "flock " + shell_quote(binary_dir() + "/install.lock") + " sh -c " + shell_quote(install));
    if (installed.status != 0) {
        error = installed.out + installed.err;
        return "";
    }
    return stage + "/usr";
}

bool has_debian_packaging() {
    return std::filesystem::exists(source_dir() + "/debian/changelog");
}

const char* const NO_DEBIAN_PACKAGING = "the tree has no debian/ (the upstream tarball)";

std::string build_deb(const TempDir& dir, std::string& error) {
    const CommandResult built = run_command(shell_quote(cpack_command()) + " -G DEB --config " +
                                            shell_quote(binary_dir() + "/CPackConfig.cmake") +
                                            " -B " + shell_quote(dir.path()));
    if (built.status != 0) {
        error = built.out + built.err;
        return "";
    }
    for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
        if (entry.path().extension() == ".deb") return entry.path().string();
    }
    error = "cpack made no .deb: " + built.out;
    return "";
}

}  // namespace vorpelt::testing
