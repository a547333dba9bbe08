// SPDX-License-Identifier: MIT
// Reading the files the checks work on: whole, but never more than a limit, so that a
// device or a pipe that never ends cannot fill the memory.
#pragma once

#include <cstddef>
#include <string>

namespace vorpelt::check {

// The largest Game Boy ROM is 8 MB; a file of more is no ROM, however it is packed.
inline constexpr std::size_t ROM_LIMIT = std::size_t{64} << 20;
// The largest databases of the preservation groups are a few tens of megabytes.
inline constexpr std::size_t DAT_LIMIT = std::size_t{256} << 20;

// A .zip, .7z or .gz file of ROMs or of databases is read whole, as a database is.
inline constexpr std::size_t ARCHIVE_LIMIT = DAT_LIMIT;

// "-" names standard input.
inline constexpr const char* STANDARD_INPUT = "-";

// Reads the whole of path as raw bytes. A folder is refused (it would read as an empty
// file), and so is anything of more than limit bytes (archive_limit for a file that
// begins as an archive); a pipe or FIFO with no writer reads as empty, never waits for
// one. On failure error says why, naming the file.
bool read_bounded(const std::string& path, std::size_t limit, std::size_t archive_limit,
                  std::string& bytes, std::string& error);

// "64 MB" for a limit in whole megabytes.
std::string megabytes(std::size_t limit);

// The part of a path after its last '/'.
std::string base_name(const std::string& path);

}  // namespace vorpelt::check
