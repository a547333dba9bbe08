// SPDX-License-Identifier: MIT
// The image file as the Nintendo operations read it: byte by byte, 0xFF once the file has
// ended, and a count of the bytes actually asked of the file. The program has one thread,
// so the stream's lock is not taken for each byte.
#pragma once

#include <cstdint>
#include <cstdio>

namespace vorpelt {

class ImageReader {
  public:
    explicit ImageReader(std::FILE* file) : file_(file) {}

    uint8_t next() {
        if (ended_) return 0xFF;
        ++requested_;
        const int c = getc_unlocked(file_);
        if (c == EOF) {
            ended_ = true;
            return 0xFF;
        }
        return static_cast<uint8_t>(c);
    }
    // Reads made since the last call, including the one that met the end of the file.
    uint32_t take_requested() {
        const uint32_t count = requested_;
        requested_ = 0;
        return count;
    }

  private:
    std::FILE* file_;
    bool ended_ = false;
    uint32_t requested_ = 0;
};

}  // namespace vorpelt
