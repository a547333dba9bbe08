// SPDX-License-Identifier: MIT
// ROMs and databases as they are downloaded: inside .zip, .7z or .gz files (a .tar.gz
// too), read with libarchive as they come.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include "check/dat_stream.h"

namespace vorpelt::check {

// The file begins as a zip, 7-Zip or gzip file does.
bool is_archive(std::string_view bytes);

struct Member {
    std::string name;   // its path inside the archive
    std::string bytes;  // empty when error is set
    std::string error;  // this member could not be read ("archive.zip:member" named); the
                        // others still are
    // Unpacked as it is asked for, instead of into bytes: its pieces, the same bounds
    // holding (a fault in reading it, or its bound, is one of them).
    Pieces pieces;
};

// How members are handed: their bytes whole, or their pieces as they are unpacked.
enum class Unpack { WHOLE, PIECES };

// Hands each regular member that wanted accepts by its name to each, one at a time, its
// bytes bounded by limit, and all of them by ARCHIVE_MEMBERS_LIMIT. A gzip file holds one member,
// named after the file less its
// ".gz". False, with the reason in error, when the archive itself cannot be read.
bool read_archive(std::string_view bytes, const std::string& archive_name, std::size_t limit,
                  const std::function<bool(const std::string&)>& wanted,
                  const std::function<void(Member&)>& each, std::string& error,
                  Unpack unpack = Unpack::WHOLE);

// Reads the file at path ("-": standard input): a plain file is handed whole to plain,
// bounded by plain_limit; an archive's members go to each as read_archive hands them,
// and archive is set. False, with the reason in error, when the file or the archive
// itself cannot be read.
bool read_input(const std::string& path, std::size_t plain_limit, std::size_t member_limit,
                const std::function<bool(const std::string&)>& wanted,
                const std::function<void(std::string&)>& plain,
                const std::function<void(Member&)>& each, bool& archive, std::string& error);

class Input;

// The same for an archive already opened, path naming it: a regular file read from its
// descriptor, a pipe as it comes (a 7-Zip file whole, bounded by ARCHIVE_LIMIT).
bool read_archive(Input& input, const std::string& path, std::size_t limit,
                  const std::function<bool(const std::string&)>& wanted,
                  const std::function<void(Member&)>& each, std::string& error,
                  Unpack unpack = Unpack::WHOLE);

// The same for a file already opened, path naming it.
bool read_input(Input& input, const std::string& path, std::size_t plain_limit,
                std::size_t member_limit, const std::function<bool(const std::string&)>& wanted,
                const std::function<void(std::string&)>& plain,
                const std::function<void(Member&)>& each, bool& archive, std::string& error,
                Unpack unpack = Unpack::WHOLE);

}  // namespace vorpelt::check
