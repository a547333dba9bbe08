#include "programs/sim/sim_builders.h"

namespace vorpelt::simhost {

std::unique_ptr<sim::Cartridge> build_flash_cartridge(const SimOptions& options,
                                                      const sim::SimClock&) {
    if (options.flash_chip.empty() && options.nintendo_flash == 0) return nullptr;
    throw SimError("flash cartridges are not simulated in this build");
}

}  // namespace vorpelt::simhost
