// SPDX-License-Identifier: MIT
#include "platform/native/port_choice.h"

#include <algorithm>

namespace vorpelt {
namespace {

// The bases a BIOS gives LPT1-LPT3, in the order it numbers them.
constexpr uint16_t LEGACY_BASES[] = {0x3BC, 0x378, 0x278};

PortChoice reach(const KernelPort& port) {
    if (port.device) {
        return {PortWay::PPDEV, port.base != 0 ? port.base : NO_BASE_STAND_IN, port.index};
    }
    if (port.base != 0) return {PortWay::DIRECT, port.base, 0};
    return {};
}

int legacy_rank(uint16_t base) {
    const auto* found = std::find(std::begin(LEGACY_BASES), std::end(LEGACY_BASES), base);
    return static_cast<int>(found - std::begin(LEGACY_BASES));
}

}  // namespace

std::array<PortChoice, 4> choose_ports(const std::optional<std::array<uint16_t, 4>>& bios,
                                       const std::vector<KernelPort>& kernel) {
    std::array<PortChoice, 4> choices{};
    std::vector<KernelPort> rest = kernel;
    if (bios) {
        for (std::size_t n = 0; n < choices.size(); ++n) {
            const uint16_t base = (*bios)[n];
            if (base == 0) continue;
            const auto same = std::find_if(rest.begin(), rest.end(),
                                           [base](const KernelPort& k) { return k.base == base; });
            if (same != rest.end()) {
                choices[n] = reach(*same);
                rest.erase(same);
            } else {
                choices[n] = {PortWay::DIRECT, base, 0};
            }
        }
    } else {
        std::stable_sort(rest.begin(), rest.end(), [](const KernelPort& a, const KernelPort& b) {
            return legacy_rank(a.base) < legacy_rank(b.base);
        });
    }
    std::size_t n = 0;
    for (const KernelPort& port : rest) {
        const PortChoice choice = reach(port);
        if (choice.way == PortWay::NONE) continue;
        while (n < choices.size() && choices[n].way != PortWay::NONE)
            ++n;
        if (n == choices.size()) break;
        choices[n] = choice;
    }
    return choices;
}

}  // namespace vorpelt
