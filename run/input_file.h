// SPDX-License-Identifier: MIT
// Files the options read: opened as raw bytes, with the front end's message on failure.
#pragma once

#include <cstdio>
#include <memory>
#include <string>

#include "run/context.h"

namespace vorpelt {

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using InputFile = std::unique_ptr<std::FILE, FileCloser>;

// Opens name for reading; a missing file, a folder or any other failure prints
// "Error opening file %s\n" and ends through bus_abort.
InputFile open_input(Context& ctx, const std::string& name);

// Sets file_size_code from the length of file_name, with the "File size" line for files
// over 2048 bytes.
void measure_file(Context& ctx);

}  // namespace vorpelt
