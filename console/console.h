// All program text goes through one console, with printf formats so that the messages
// stand in the code exactly as the program prints them.
#pragma once

#include <cstdio>

namespace vorpelt {

class Console {
  public:
    explicit Console(std::FILE* out) : out_(out) {}

    void print(const char* format, ...) __attribute__((format(printf, 2, 3)));
    void put(char c);
    void flush();

  private:
    std::FILE* out_;
};

}  // namespace vorpelt
