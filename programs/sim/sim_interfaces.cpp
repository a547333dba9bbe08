#include "programs/sim/sim_builders.h"
#include "sim/interfaces/reader_a.h"

namespace vorpelt::simhost {

void build_interface(const SimOptions& options, sim::SimPc& pc, sim::Connector& connector,
                     std::vector<std::unique_ptr<sim::PortDevice>>& devices) {
    const uint16_t base = options.lpt[static_cast<std::size_t>(options.attach - 1)];
    if (options.interface == "lpt") {
        if (base == 0) return;  // hung on a port the machine does not have
        devices.push_back(std::make_unique<sim::ReaderA>(base, connector));
        pc.claim(base, static_cast<uint16_t>(base + 2), *devices.back());
        return;
    }
    throw SimError("interface '" + options.interface + "' is not simulated in this build");
}

}  // namespace vorpelt::simhost
