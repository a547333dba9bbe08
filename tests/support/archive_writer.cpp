// SPDX-License-Identifier: MIT
#include "tests/support/archive_writer.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "tests/support/shell_command.h"
#include "tests/support/temp_dir.h"

namespace vorpelt::testing {

void write_archive(const std::string& path, ArchiveKind kind,
                   const std::vector<std::pair<std::string, std::string>>& members) {
    const TempDir staging;
    std::string names;
    for (const auto& [name, bytes] : members) {
        const std::filesystem::path file = staging.file(name);
        std::filesystem::create_directories(file.parent_path());
        write_bytes(file.string(), std::vector<uint8_t>(bytes.begin(), bytes.end()));
        names += " " + shell_quote(name);
    }
    // Names beyond ASCII are stored as UTF-8, as archivers on today's systems store them.
    std::string command = "cd " + shell_quote(staging.path()) + " && LC_ALL=C.UTF-8 ";
    switch (kind) {
        case ArchiveKind::ZIP:
            command += "bsdtar --format zip -cf " + shell_quote(path) + names;
            break;
        case ArchiveKind::SEVEN_ZIP:
            command += "bsdtar --format 7zip -cf " + shell_quote(path) + names;
            break;
        case ArchiveKind::GZIP:
            ASSERT_EQ(members.size(), 1U);
            command += "gzip -c" + names + " > " + shell_quote(path);
            break;
    }
    const CommandResult run = run_command(command);
    ASSERT_EQ(run.status, 0) << command << run.err;
}

}  // namespace vorpelt::testing
