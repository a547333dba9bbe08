// SPDX-License-Identifier: MIT
// Byte-wise image file access for the transfers. The program has one thread, so the
// stream's lock is not taken for each byte (the _unlocked calls).
#pragma once

#include <cstdio>

#include "run/context.h"

namespace vorpelt {

// "Error writing file %s\n" with the run's file name, then bus_abort.
[[noreturn]] inline void image_write_failed(Context& ctx) {
    ctx.console.print("Error writing file %s\n", ctx.run.file_name.c_str());
    ctx.bus.bus_abort();
}

// Writes one byte; a failed write ends the run at once, so no transfer goes on into a
// file that is not taking its bytes.
inline void put_image_byte(Context& ctx, std::FILE* file, uint8_t byte) {
    if (putc_unlocked(byte, file) == EOF) image_write_failed(ctx);
}

// The next byte of the file; "Unexpected EOF\n" and bus_abort when it has none left.
inline uint8_t take_image_byte(Context& ctx, std::FILE* file) {
    const int c = getc_unlocked(file);
    if (c == EOF) {
        ctx.console.print("Unexpected EOF\n");
        ctx.bus.bus_abort();
    }
    return static_cast<uint8_t>(c);
}

}  // namespace vorpelt
