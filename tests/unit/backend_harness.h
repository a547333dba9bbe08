// What the backend tests share: a recording platform, a console into memory, and a way
// to run an operation that may end the program.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bus/program_end.h"
#include "tests/support/recording_platform.h"

namespace vorpelt::testing {

using Events = std::vector<std::string>;

class MemoryConsole {
  public:
    MemoryConsole() = default;
    ~MemoryConsole() {
        std::fclose(stream_);
        std::free(buffer_);
    }
    MemoryConsole(const MemoryConsole&) = delete;
    MemoryConsole& operator=(const MemoryConsole&) = delete;

    std::FILE* stream() { return stream_; }
    std::string text() {
        std::fflush(stream_);
        return std::string(buffer_, size_);
    }

  private:
    char* buffer_ = nullptr;
    std::size_t size_ = 0;
    std::FILE* stream_ = open_memstream(&buffer_, &size_);
};

// The exit status the operation ended the program with, or -1 when it returned.
template <typename Operation>
int end_status(Operation operation) {
    try {
        operation();
    } catch (const ProgramEnd& end) {
        return end.status;
    }
    return -1;
}

// "W 037A 0B" for a write of value to port.
inline std::string write_event(unsigned port, unsigned value) {
    char text[16];
    std::snprintf(text, sizeof text, "W %04X %02X", port, value);
    return text;
}
inline std::string read_event(unsigned port, unsigned value) {
    char text[16];
    std::snprintf(text, sizeof text, "R %04X %02X", port, value);
    return text;
}

}  // namespace vorpelt::testing
