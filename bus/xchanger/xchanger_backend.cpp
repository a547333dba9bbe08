// SPDX-License-Identifier: MIT
#include "bus/xchanger/xchanger_backend.h"

#include "bus/parallel_port_table.h"

namespace vorpelt {

uint16_t XchangerValues::find_ports(Platform& platform, Console& console, uint16_t n) {
    const uint16_t base = parallel_port_base(platform, n);
    if (base == 0) {
        console.print("Can't find address of SPP/EPP parallel port %d...\n",
                      static_cast<int16_t>(n));
        throw ProgramEnd{1};
    }
    data_port_ = base;
    status_port_ = static_cast<uint16_t>(base + 1);
    control_port_ = static_cast<uint16_t>(base + 2);
    epp_address_port_ = static_cast<uint16_t>(base + 3);
    epp_data_port_ = static_cast<uint16_t>(base + 4);
    return base;
}

}  // namespace vorpelt
