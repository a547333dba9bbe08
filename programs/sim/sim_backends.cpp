#include "bus/lpt/lpt_backend.h"
#include "programs/sim/sim_builders.h"

namespace vorpelt::simhost {

std::unique_ptr<Bus> build_bus(const SimOptions& options, Platform& platform, Console& console,
                               const int16_t& wait_count) {
    if (options.interface == "lpt")
        return std::make_unique<LptBackend>(platform, console, wait_count);
    throw SimError("interface '" + options.interface + "' is not simulated in this build");
}

}  // namespace vorpelt::simhost
