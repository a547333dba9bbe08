// Where saved images go. A new image is written beside its target under a temporary name
// and renamed over the target only once it is complete, so an interrupted or failed save
// never leaves a truncated file where a good one stood. Devices and pipes are written in
// place; a symbolic link is followed and the file it points to is replaced.
#pragma once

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

    // Opens on the first call; a failure prints its message and ends through bus_abort.
    std::FILE* stream();
    bool is_open() const { return file_ != nullptr; }
    // Flushes, closes and puts the image in place; a write error prints
    // "Error writing file" and ends through bus_abort, leaving the target as it was.
    // Without a stream opened it does nothing: no file is created or truncated. An image
    // that is never committed is dropped when the OutputFile goes.
    void commit();

  private:
    [[noreturn]] void fail(const char* format);
    void discard();

    Context& ctx_;
    std::string name_;
    std::string target_;
    std::string temp_;  // empty when written in place
    std::FILE* file_ = nullptr;
};

}  // namespace vorpelt
