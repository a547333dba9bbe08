// Where saved images go. A new file, or a regular file of the running user's with a
// single link, is written beside its target under a temporary name and renamed over it
// only once the image is complete, so an interrupted or failed save never leaves a
// truncated file where a good one stood. Anything else (a symbolic link, a file with
// more hard links or of another owner) is opened as a plain open would open it, so the
// kernel's own checks apply and owner, group, mode and links stay as they were; its
// image is gathered in memory and written over it only once complete. Devices and pipes
// are written in place as the bytes come.
#pragma once

#include <sys/types.h>

#include <cstdio>
#include <string>

#include "run/context.h"

namespace vorpelt {

class OutputFile {
  public:
    OutputFile(Context& ctx, std::string name) : ctx_(ctx), name_(std::move(name)) {}
    ~OutputFile();
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    // Opens on the first call; a failure prints "Error opening file" and ends through
    // bus_abort, before anything is read from the cartridge.
    std::FILE* stream();
    bool is_open() const { return file_ != nullptr; }
    // Flushes, closes and puts the image in place; a write error prints
    // "Error writing file" and ends through bus_abort, leaving the target as it was.
    // Without a stream opened it does nothing: no file is created or truncated. An image
    // that is never committed is dropped when the OutputFile goes.
    void commit();

  private:
    enum class Way { REPLACE, GATHER, DIRECT };

    bool open_temporary(mode_t mode, gid_t group);
    void open_in_place();
    bool write_gathered();
    [[noreturn]] void fail(const char* format);
    void discard();

    Context& ctx_;
    std::string name_;
    Way way_ = Way::REPLACE;
    std::string temp_;  // REPLACE: the image until it is renamed over the target
    int target_ = -1;   // GATHER: the target, opened without truncating it
    char* gathered_ = nullptr;
    std::size_t gathered_size_ = 0;
    std::FILE* file_ = nullptr;
};

}  // namespace vorpelt
