// SPDX-License-Identifier: MIT
#include "run/output_file.h"

namespace vorpelt {

void OutputFile::fail(const char* format) {
    image_.discard();
    file_ = nullptr;
    ctx_.console.print(format, name_.c_str());
    ctx_.bus.bus_abort();
}

std::FILE* OutputFile::stream() {
    if (file_ == nullptr) file_ = image_.open(name_);
    if (file_ == nullptr) fail("Error opening file %s\n");
    return file_;
}

void OutputFile::commit() {
    if (file_ == nullptr) return;
    file_ = nullptr;
    if (!image_.commit()) fail("Error writing file %s\n");
}

}  // namespace vorpelt
