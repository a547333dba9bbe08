// SPDX-License-Identifier: MIT
// Loaded into a benchmarked child (LD_PRELOAD): at exit it writes the process's own peak
// resident memory to the file named by VORPELT_PEAK_FILE. The kernel's figure for a
// child (ru_maxrss) also counts the memory of the parent it was started from, which
// would make a big benchmark process look like a big program.
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

__attribute__((destructor)) void write_peak() {
    const char* target = std::getenv("VORPELT_PEAK_FILE");
    if (target == nullptr) return;
    std::FILE* status = std::fopen("/proc/self/status", "r");
    if (status == nullptr) return;
    char line[256];
    long peak_kb = -1;
    while (std::fgets(line, sizeof line, status) != nullptr) {
        if (std::strncmp(line, "VmHWM:", 6) == 0) peak_kb = std::strtol(line + 6, nullptr, 10);
    }
    std::fclose(status);
    if (peak_kb < 0) return;
    if (std::FILE* out = std::fopen(target, "w")) {
        std::fprintf(out, "%ld\n", peak_kb);
        std::fclose(out);
    }
}

}  // namespace
