// SPDX-License-Identifier: MIT
#include "platform/native/port_choice.h"

namespace vorpelt {

std::array<PortChoice, 4> choose_ports(const std::array<uint16_t, 4>& table,
                                       const std::array<uint16_t, 4>& kernel_bases,
                                       const std::array<bool, 4>& device_files) {
    std::array<PortChoice, 4> choices{};
    for (std::size_t i = 0; i < choices.size(); ++i) {
        if (kernel_bases[i] != 0 && device_files[i]) {
            choices[i] = {PortWay::PPDEV, kernel_bases[i]};
        } else if (table[i] != 0) {
            choices[i] = {PortWay::DIRECT, table[i]};
        }
    }
    return choices;
}

}  // namespace vorpelt
