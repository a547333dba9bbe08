// SPDX-License-Identifier: MIT
// A console that prints into memory, so a test can read back what the program said.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>

#include "console/console.h"

namespace vorpelt::testing {

class MemoryConsole {
  public:
    MemoryConsole() = default;
    ~MemoryConsole() {
        std::fclose(stream_);
        std::free(buffer_);
    }
    MemoryConsole(const MemoryConsole&) = delete;
    MemoryConsole& operator=(const MemoryConsole&) = delete;

    Console& console() { return console_; }
    std::FILE* stream() { return stream_; }
    std::string text() {
        std::fflush(stream_);
        return std::string(buffer_, size_);
    }

  private:
    char* buffer_ = nullptr;
    std::size_t size_ = 0;
    std::FILE* stream_ = open_memstream(&buffer_, &size_);
    Console console_{stream_};
};

}  // namespace vorpelt::testing
