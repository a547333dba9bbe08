// One simulated machine as vorpelt-sim's options describe it: the PC, the interface on
// its port, the cartridge in the slot, and the backend of the chosen deliverable.
#pragma once

#include <cstdio>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "bus/bus.h"
#include "programs/sim/sim_options.h"
#include "sim/connector.h"
#include "sim/pc/sim_pc.h"

namespace vorpelt::simhost {

// A machine that cannot be built as asked (a missing ROM file, a bad size).
struct SimError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

class SimMachine {
public:
    explicit SimMachine(const SimOptions& options);
    ~SimMachine();
    SimMachine(const SimMachine&) = delete;
    SimMachine& operator=(const SimMachine&) = delete;

    sim::SimPc& pc() { return pc_; }
    sim::Connector& connector() { return connector_; }
    sim::Cartridge* cartridge() { return cartridge_.get(); }

    // The backend of the deliverable the options name, over this machine's PC.
    std::unique_ptr<Bus> make_bus(Console& console, const int16_t& wait_count);

    // Saves battery RAM and flash contents to their files; false with a message on failure.
    bool write_back(std::string& error);

private:
    void build_interface();
    void build_cartridge();

    SimOptions options_;
    sim::SimPc pc_;
    sim::Connector connector_;
    std::vector<std::unique_ptr<sim::PortDevice>> devices_;
    std::unique_ptr<sim::Cartridge> cartridge_;
};

// The whole of vorpelt-sim after its options are parsed: builds the machine, runs the
// deliverable with program text on out and the simulator's own on err, writes memory
// back. Returns the exit status (2 for a simulator error).
int run_simulation(const SimOptions& options, std::FILE* out, std::FILE* err);

}  // namespace vorpelt::simhost
