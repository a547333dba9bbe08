// SPDX-License-Identifier: MIT
#include "platform/native/lpt_table.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <string>

namespace vorpelt {

uint16_t kernel_port_base(unsigned index) {
    const std::string path = "/proc/sys/dev/parport/parport" + std::to_string(index) + "/base-addr";
    std::FILE* file = std::fopen(path.c_str(), "re");
    if (file == nullptr) return 0;
    // The file holds the base and the base of the ECP registers; the first is ours.
    unsigned long base = 0;
    const bool ok = std::fscanf(file, "%lu", &base) == 1 && base <= 0xFFFF;
    std::fclose(file);
    return ok ? static_cast<uint16_t>(base) : 0;
}

std::array<uint16_t, 4> read_lpt_table() {
    std::array<uint16_t, 4> table{};
    const int fd = open("/dev/mem", O_RDONLY | O_CLOEXEC);
    if (fd >= 0) {
        uint8_t raw[8] = {};
        const bool ok = pread(fd, raw, sizeof raw, 0x408) == static_cast<ssize_t>(sizeof raw);
        close(fd);
        if (ok) {
            for (std::size_t i = 0; i < table.size(); ++i) {
                table[i] = static_cast<uint16_t>(raw[2 * i] | (raw[2 * i + 1] << 8));
            }
            if (table[0] != 0) return table;
        }
    }
    table = {};
    for (unsigned i = 0; i < table.size(); ++i)
        table[i] = kernel_port_base(i);
    return table;
}

}  // namespace vorpelt
