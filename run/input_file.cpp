// SPDX-License-Identifier: MIT
#include "run/input_file.h"

#include <sys/stat.h>

#include <bit>
#include <cmath>

namespace vorpelt {

InputFile open_input(Context& ctx, const std::string& name) {
    InputFile file(std::fopen(name.c_str(), "rb"));
    struct stat info {};
    // A folder opens for reading on this system but holds no bytes: refuse it here rather
    // than let an operation read it as an empty image.
    if (!file || fstat(fileno(file.get()), &info) != 0 || S_ISDIR(info.st_mode)) {
        ctx.console.print("Error opening file %s\n", name.c_str());
        ctx.bus.bus_abort();
    }
    return file;
}

void measure_file(Context& ctx) {
    InputFile file = open_input(ctx, ctx.run.file_name);
    struct stat info {};
    const uint64_t length =
        fstat(fileno(file.get()), &info) == 0 ? static_cast<uint64_t>(info.st_size) : 0;
    if (length <= 2048) {
        ctx.run.file_size_code = 0;
        return;
    }
    const uint64_t n = length / 2048;
    ctx.console.print("File size     : %.0f\n", std::log(static_cast<double>(n)) / std::log(2.0));
    // The stored code is the truncated logarithm; taken from the integer so that a length
    // of 2048 << k always gives exactly k, whatever the floating-point rounding.
    ctx.run.file_size_code = static_cast<uint8_t>(std::bit_width(n) - 1);
}

}  // namespace vorpelt
