// SPDX-License-Identifier: MIT
// Where saved images go: the temporary-file rule of ImageFile, with the program's
// messages and its fatal end.
#pragma once

#include <cstdio>
#include <string>

#include "run/context.h"
#include "run/image_file.h"

namespace vorpelt {

// Says on standard error (and the progress channel) which copies of name's old contents
// an earlier save kept and left, and whether each is older than the file: the user then
// knows which of them holds the save to keep. They stay where they are.
void report_old_copies(Context& ctx, const std::string& name);

class OutputFile {
  public:
    OutputFile(Context& ctx, std::string name) : ctx_(ctx), name_(std::move(name)) {}
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    // Opens on the first call, after report_old_copies; a failure prints
    // "Error opening file" and ends through bus_abort, before anything is read from the
    // cartridge.
    std::FILE* stream();
    // Flushes, closes and puts the image in place; a write error prints
    // "Error writing file", then which contents the target holds now (its old ones, or
    // where they were kept when even putting them back failed), and ends through bus_abort.
    // Without a stream opened it does nothing: no file is created or truncated. An image
    // that is never committed is dropped when the OutputFile goes.
    void commit();

  private:
    [[noreturn]] void fail(const char* format);

    Context& ctx_;
    std::string name_;
    ImageFile image_;
    std::FILE* file_ = nullptr;
};

}  // namespace vorpelt
