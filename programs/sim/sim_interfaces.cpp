// SPDX-License-Identifier: MIT
#include <algorithm>
#include <string>
#include <string_view>

#include "programs/deliverables.h"
#include "programs/sim/sim_builders.h"
#include "sim/interfaces/gb_xchanger.h"
#include "sim/interfaces/io8255_card.h"
#include "sim/interfaces/lpt_reader.h"
#include "sim/interfaces/lptb_reader.h"
#include "sim/interfaces/parallel_port.h"

namespace vorpelt::simhost {
namespace {

enum class Hardware { LPT_READER, LPTB_READER, CARD_8255, XCHANGER };

// The simulated hardware of each deliverable, by its row's name. A row without one is
// refused: handing it another interface's hardware would test the wrong program.
struct SimInterface {
    std::string_view name;
    Hardware hardware;
};
constexpr SimInterface SIM_INTERFACES[] = {
    {"lpt", Hardware::LPT_READER}, {"lptb", Hardware::LPTB_READER}, {"io48", Hardware::CARD_8255},
    {"io56", Hardware::CARD_8255}, {"xc", Hardware::XCHANGER},
};

Hardware hardware_of(const Deliverable& row) {
    for (const SimInterface& entry : SIM_INTERFACES) {
        const bool card = entry.hardware == Hardware::CARD_8255;
        if (entry.name == row.name && card == (row.port == PortKind::IO_CARD))
            return entry.hardware;
    }
    throw SimError("vorpelt-sim has no simulated interface for vorpelt-" + std::string(row.name));
}

// The parallel port the reader or GB-Xchanger hangs on, with the device plugged in.
std::unique_ptr<sim::ParallelPort> attached_port(const SimOptions& options, Hardware hardware,
                                                 uint16_t base, sim::SimPc& pc,
                                                 sim::Connector& connector) {
    if (hardware == Hardware::LPT_READER) return std::make_unique<sim::LptReader>(base, connector);
    if (hardware == Hardware::LPTB_READER)
        return std::make_unique<sim::LptbReader>(base, connector);
    const sim::PortMode mode =
        options.xc_mode == XcMode::SPP ? sim::PortMode::SPP : sim::PortMode::EPP;
    auto port = std::make_unique<sim::ParallelPort>(base, mode, &pc.clock());
    if (options.xc_mode != XcMode::NONE) port->plug(std::make_unique<sim::GbXchanger>(connector));
    return port;
}

// Puts device into the machine at the ports it answers.
template <class Device>
void install(std::unique_ptr<Device> device, sim::SimPc& pc,
             std::vector<std::unique_ptr<sim::PortDevice>>& devices) {
    pc.claim(device->base(), device->last_port(), *device);
    devices.push_back(std::move(device));
}

}  // namespace

void build_interface(const SimOptions& options, sim::SimPc& pc, sim::Connector& connector,
                     std::vector<std::unique_ptr<sim::PortDevice>>& devices) {
    const Hardware hardware = hardware_of(*options.deliverable);
    std::vector<uint16_t> ports;  // parallel ports already in the machine
    if (hardware == Hardware::CARD_8255) {
        // The card sits at its default base unless --card-base moves it.
        const uint16_t base = options.card_base.value_or(options.deliverable->card_bases[0]);
        install(std::make_unique<sim::Io8255Card>(base, connector), pc, devices);
    } else {
        const uint16_t base = options.lpt[static_cast<std::size_t>(options.attach - 1)];
        if (base != 0) {  // 0: hung on a port the machine does not have
            install(attached_port(options, hardware, base, pc, connector), pc, devices);
            ports.push_back(base);
        }
    }
    // Every other port in the BIOS table is there too, with nothing on it.
    for (uint16_t base : options.lpt) {
        if (base == 0 || std::find(ports.begin(), ports.end(), base) != ports.end()) continue;
        install(std::make_unique<sim::ParallelPort>(base, sim::PortMode::SPP), pc, devices);
        ports.push_back(base);
    }
}

}  // namespace vorpelt::simhost
