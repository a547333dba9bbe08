// SPDX-License-Identifier: MIT
// One simulated machine as vorpelt-sim's options describe it: the PC, the interface on
// its port, the cartridge in the slot, and the backend of the chosen deliverable.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "programs/sim/sim_builders.h"
#include "sim/pc/waveform.h"

namespace vorpelt {
class ProgressChannel;
}

namespace vorpelt::simhost {

class SimMachine {
  public:
    explicit SimMachine(SimOptions options);
    ~SimMachine();
    SimMachine(const SimMachine&) = delete;
    SimMachine& operator=(const SimMachine&) = delete;

    sim::SimPc& pc() { return pc_; }
    sim::Connector& connector() { return connector_; }
    sim::Cartridge* cartridge() { return cartridge_.get(); }

    std::unique_ptr<Bus> make_bus(Console& console, const int16_t& wait_count) {
        return build_bus(options_, pc_, console, wait_count);
    }

    // From now on the machine's lines go into out as a waveform of the accesses in
    // window; finish_waveform() ends it (false if it could not be written).
    void record_waveform(std::FILE* out, sim::WaveWindow window);
    bool finish_waveform() { return !wave_ || wave_->finish(); }
    // GTKWave's save file, at save_path, for the waveform being recorded into dump_path.
    void write_waveform_view(std::FILE* out, const std::string& dump_path,
                             const std::string& save_path) const {
        if (wave_) wave_->write_view(out, dump_path, save_path);
    }

    // Saves the cartridge's battery RAM or flash contents to the file named for it, when
    // the run changed them; false with a message on failure.
    bool write_back(std::string& error);

  private:
    SimOptions options_;
    sim::SimPc pc_;
    sim::Connector connector_;
    std::vector<std::unique_ptr<sim::PortDevice>> devices_;
    std::unique_ptr<sim::Cartridge> cartridge_;
    std::string memory_file_;             // where the cartridge's memory is kept between runs
    std::vector<uint8_t> loaded_memory_;  // that memory as the run found it
    std::unique_ptr<sim::Waveform> wave_;
};

// The whole of vorpelt-sim after its options are parsed: builds the machine, runs the
// deliverable with program text on out and the simulator's own on err, writes memory
// back. Returns the exit status (2 for a simulator error). The run's events, from its start
// to vorpelt-sim's own end, go to progress when there is one.
// What a run says once it wrote a dump of bytes bytes to name: PulseView and sigrok-cli
// load a dump whole, so one over 100 MB is named with its size and how to cut a window
// of it; "" for a smaller one.
std::string large_dump_note(const std::string& name, std::uintmax_t bytes);

int run_simulation(const SimOptions& options, std::FILE* out, std::FILE* err,
                   ProgressChannel* progress = nullptr);

}  // namespace vorpelt::simhost
