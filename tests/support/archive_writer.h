// SPDX-License-Identifier: MIT
// Archives for the tests, made with libarchive's writer: the checker only ever reads.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace vorpelt::testing {

enum class ArchiveKind { ZIP, SEVEN_ZIP, GZIP };

// Writes the members (name, bytes) to path; a gzip file takes exactly one.
void write_archive(const std::string& path, ArchiveKind kind,
                   const std::vector<std::pair<std::string, std::string>>& members);

}  // namespace vorpelt::testing
