#include "console/console.h"

#include <cstdarg>

namespace vorpelt {

void Console::print(const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::vfprintf(out_, format, args);
    va_end(args);
}

void Console::put(char c) {
    std::fputc(c, out_);
}

void Console::flush() {
    std::fflush(out_);
}

}  // namespace vorpelt
