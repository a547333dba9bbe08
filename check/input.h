// SPDX-License-Identifier: MIT
// Opening and reading the files the checks work on, never more than a limit of them, so
// that a device or a pipe that never ends cannot fill the memory.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace vorpelt::check {

// The largest Game Boy ROM is 8 MB; a file of more is no ROM, however it is packed.
inline constexpr std::size_t ROM_LIMIT = std::size_t{64} << 20;
// The largest databases of the preservation groups are a few tens of megabytes.
inline constexpr std::size_t DAT_LIMIT = std::size_t{256} << 20;
// What is read of an archive that is not a regular file (a pipe, standard input): a
// 7-Zip file, whose index is at its end, is held whole.
inline constexpr std::size_t ARCHIVE_LIMIT = DAT_LIMIT;
// The members one archive hands out, all together: a few kilobytes of zeros packed
// into a thousand members would otherwise keep a run busy for minutes. A whole set of
// Game Boy ROMs in one archive is a few hundred megabytes.
inline constexpr std::size_t ARCHIVE_MEMBERS_LIMIT = std::size_t{1024} << 20;
// The memory a run may take beyond what it holds at its start, the decompressors' too:
// its own largest needs (a 7-Zip file read from a pipe, what is kept of a database, a
// member and a 7-Zip dictionary of 64 MB) are a few hundred megabytes.
inline constexpr std::size_t RUN_MEMORY_LIMIT = std::size_t{1024} << 20;
// The databases of one run, all together: the text each holds, as it is read.
inline constexpr std::size_t DATS_TOTAL_LIMIT = DAT_LIMIT;

// "-" names standard input.
inline constexpr const char* STANDARD_INPUT = "-";

class Input {
  public:
    Input() = default;
    ~Input();
    Input(const Input&) = delete;
    Input& operator=(const Input&) = delete;

    // Opens path as raw bytes; a folder is refused (it would read as an empty file), and
    // a FIFO is opened without waiting for a writer (with none it reads as empty). False
    // with the reason in error, naming the file.
    bool open(const std::string& path, std::string& error);
    // The same for the entry name of the open folder folder, path naming it; a symbolic
    // link is refused, never followed.
    bool open_at(int folder, const std::string& name, const std::string& path, std::string& error);

    // The open was refused because the path names a folder.
    bool folder() const { return folder_; }
    // Which file it is, for a regular file: its device and inode.
    bool regular() const { return regular_; }
    dev_t device() const { return device_; }
    ino_t inode() const { return inode_; }

    // It begins as an archive does. Its first bytes tell, looked at in place in a
    // regular file, and taken from a pipe to be handed again by read_some.
    bool archive() const { return archive_; }
    int descriptor() const { return fd_; }
    // A regular file's size when it was opened.
    uint64_t size() const { return size_; }
    std::string_view head() const { return head_; }

    // Up to size of its next bytes into buffer: their count, 0 at the end (and after
    // it, without reading again), or -1 with the reason in error.
    ssize_t read_some(char* buffer, std::size_t size, std::string& error);
    // How many bytes read_some has handed.
    std::size_t taken() const { return taken_; }

    // Every byte of it, refused beyond limit (archive_limit once it begins as an
    // archive); a regular file is measured before it is read.
    bool read_all(std::size_t limit, std::size_t archive_limit, std::string& bytes,
                  std::string& error);

  private:
    bool opened(std::string& error);
    bool read_head(std::string& error);
    ssize_t read_descriptor(char* buffer, std::size_t size, std::string& error);

    std::string path_;
    int fd_ = -1;
    bool owned_ = false;
    bool regular_ = false;
    uint64_t size_ = 0;
    dev_t device_ = 0;
    ino_t inode_ = 0;
    bool archive_ = false;
    bool folder_ = false;
    std::string head_;
    std::size_t head_left_ = 0;  // of a pipe's head, what read_some has still to hand
    std::size_t taken_ = 0;
    bool ended_ = false;
};

// The whole of the file at path, as Input::read_all reads it.
bool read_bounded(const std::string& path, std::size_t limit, std::size_t archive_limit,
                  std::string& bytes, std::string& error);

// "64 MB" for a limit in whole megabytes.
std::string megabytes(std::size_t limit);

// The part of a path after its last '/'.
std::string base_name(const std::string& path);

}  // namespace vorpelt::check
