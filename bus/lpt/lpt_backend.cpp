// SPDX-License-Identifier: MIT
#include "bus/lpt/lpt_backend.h"

#include "bus/parallel_port_table.h"

namespace vorpelt {

void LptReaderValues::find_port(Platform& platform, Console& console, uint16_t n) {
    const uint16_t base = parallel_port_base(platform, n);
    const int number = static_cast<int16_t>(n);
    if (base == 0) {
        console.print("Can't find address of parallel port %d...\n", number);
        throw ProgramEnd{1};
    }
    data_port_ = base;
    status_port_ = static_cast<uint16_t>(base + 1);
    control_port_ = static_cast<uint16_t>(base + 2);
    if (base != 0x378) {
        console.print("Parallel port %d is located at %X-%X\n", number, unsigned{base},
                      unsigned{base} + 2u);
    }
}

}  // namespace vorpelt
