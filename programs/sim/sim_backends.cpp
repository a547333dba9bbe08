// SPDX-License-Identifier: MIT
#include "programs/deliverables.h"
#include "programs/sim/sim_builders.h"

namespace vorpelt::simhost {

// The card backends choose their base from -l themselves; --card-base only moves the
// simulated card, so a card away from its default shows what the program then does.
std::unique_ptr<Bus> build_bus(const SimOptions& options, Platform& platform, Console& console,
                               const int16_t& wait_count) {
    return options.deliverable->make_bus(platform, console, wait_count);
}

std::unique_ptr<Bus> build_bus(const SimOptions& options, sim::SimPc& pc, Console& console,
                               const int16_t& wait_count) {
    return make_bus_on(*options.deliverable, pc, console, wait_count);
}

}  // namespace vorpelt::simhost
