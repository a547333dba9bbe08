// SPDX-License-Identifier: MIT
#include "bus/io8255/io8255_backend.h"
#include "bus/lpt/lpt_backend.h"
#include "bus/lptb/lptb_backend.h"
#include "bus/xchanger/xchanger_backend.h"
#include "programs/sim/sim_builders.h"

namespace vorpelt::simhost {

// The card backends choose their base from -l themselves; --card-base only moves the
// simulated card, so a card away from its default shows what the program then does.
std::unique_ptr<Bus> build_bus(const SimOptions& options, Platform& platform, Console& console,
                               const int16_t& wait_count) {
    switch (options.interface) {
        case InterfaceKind::LPT:
            return std::make_unique<LptBackend>(platform, console, wait_count);
        case InterfaceKind::LPTB:
            return std::make_unique<LptbBackend>(platform, console, wait_count);
        case InterfaceKind::IO48:
            return std::make_unique<Io8255Backend>(IO48_CARD, platform, console, wait_count);
        case InterfaceKind::IO56:
            return std::make_unique<Io8255Backend>(IO56_CARD, platform, console, wait_count);
        case InterfaceKind::XC:
            return std::make_unique<XchangerBackend>(platform, console, wait_count);
    }
    throw SimError("this interface is not simulated in this build");
}

}  // namespace vorpelt::simhost
