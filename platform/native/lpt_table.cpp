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

LptTable read_lpt_table() {
    LptTable table{};
    const int fd = open("/dev/mem", O_RDONLY | O_CLOEXEC);
    if (fd >= 0) {
        std::array<uint8_t, 8> raw{};
        const bool ok = pread(fd, raw.data(), raw.size(), LPT_TABLE_PHYSICAL) ==
                        static_cast<ssize_t>(raw.size());
        close(fd);
        if (ok) {
            table = lpt_table_from_bytes(raw);
            if (table[0] != 0) return table;
        }
    }
    table = {};
    for (unsigned i = 0; i < table.size(); ++i)
        table[i] = kernel_port_base(i);
    return table;
}

}  // namespace vorpelt
