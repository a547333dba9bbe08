// SPDX-License-Identifier: MIT
// How long a run takes with a waveform, and how big the waveform gets: a 32 KB ROM save
// and a 32 KB battery RAM backup on each interface.
#include <sys/stat.h>

#include <string>
#include <vector>

#include "sim/carts/rom_image.h"
#include "tests/bench/bench_support.h"

namespace vorpelt::bench {
namespace {

struct Wiring {
    const char* name;
    std::vector<std::string> options;
};
const std::vector<Wiring> WIRINGS{{"lpt", {"--interface", "lpt"}},
                                  {"lptb", {"--interface", "lptb"}},
                                  {"io48", {"--interface", "io48"}},
                                  {"xc_epp", {"--interface", "xc", "--xc-mode", "epp"}},
                                  {"xc_spp", {"--interface", "xc", "--xc-mode", "spp"}}};

void measure_waveform(benchmark::State& state, std::vector<std::string> args,
                      const std::string& folder) {
    const Wiring& wiring = WIRINGS[static_cast<std::size_t>(state.range(0))];
    state.SetLabel(wiring.name);
    std::vector<std::string> line = wiring.options;
    line.insert(line.end(), {"--vcd", "run.vcd"});
    line.insert(line.end(), args.begin(), args.end());
    measure(state, built("vorpelt-sim"), line, folder);
    struct stat info {};
    if (stat((folder + "/run.vcd").c_str(), &info) == 0)
        state.counters["vcd_MB"] = static_cast<double>(info.st_size) / (1024.0 * 1024.0);
}

void BM_WaveformRomSave32Kb(benchmark::State& state) {
    const std::string folder = scratch_folder("waveform_rom");
    testing::write_bytes(folder + "/small.gb", sim::make_rom({.title = "BENCH 32KB", .seed = 5}));
    measure_waveform(state, {"--rom", "small.gb", "--", "-s", "out"}, folder);
}
BENCHMARK(BM_WaveformRomSave32Kb)->DenseRange(0, 4)->UseManualTime()->Unit(benchmark::kMillisecond);

// The demo cartridge's battery RAM is 32 KB.
void BM_WaveformSramBackup32Kb(benchmark::State& state) {
    measure_waveform(state, {"--", "-b", "out"}, scratch_folder("waveform_sram"));
}
BENCHMARK(BM_WaveformSramBackup32Kb)
    ->DenseRange(0, 4)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vorpelt::bench
