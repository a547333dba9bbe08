// SPDX-License-Identifier: MIT
// Archives for the tests, made by bsdtar (libarchive-tools) and gzip: the checker only
// ever reads them, and a tool of its own makes them as users' archives are made.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace vorpelt::testing {

enum class ArchiveKind { ZIP, SEVEN_ZIP, GZIP };

// Writes the members (name, bytes) to path; a gzip file takes exactly one, and keeps its
// name as the file's own name field.
void write_archive(const std::string& path, ArchiveKind kind,
                   const std::vector<std::pair<std::string, std::string>>& members);

}  // namespace vorpelt::testing
