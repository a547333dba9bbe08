// SPDX-License-Identifier: MIT
// The simulator alone: the port accesses of a 4 MB MBC5 save over the first-wiring
// reader, replayed by vorpelt_replay with no program around them, in port accesses per
// second and instructions per access. `make bench` also builds vorpelt_replay from an
// older commit (tests/bench/baseline) and names it in VORPELT_BASELINE_REPLAY; the row
// then runs both, turn about, and shows the speed-up of this tree's simulator over that
// one in the same terms.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "tests/bench/bench_support.h"
#include "tests/bench/floor_record.h"

namespace vorpelt::bench {
namespace {

const Operation& simulated() {
    return operations().front();
}

// The older tree's vorpelt_replay, or "" when there is none.
std::string baseline() {
    const char* path = std::getenv("VORPELT_BASELINE_REPLAY");
    return path != nullptr && std::filesystem::exists(path) ? path : "";
}

// The operation's accesses alone, as a floor file in a fresh folder with its inputs.
std::string accesses_only(const std::string& scratch, Size size) {
    std::string folder = scratch_folder(scratch);
    prepare(folder, simulated().files, size);
    Floor floor = record(simulated(), folder);
    floor.text.clear();
    floor.output.clear();
    floor.bytes.clear();
    save_floor(folder + "/accesses.bin", floor);
    return folder;
}

// One replay by program as a child: the seconds the replay itself took.
double replay_seconds(const std::string& program, const std::string& folder) {
    const ProcessFigures figures =
        run_process(program, replay_line(simulated(), "accesses.bin"), folder);
    double seconds = 0;
    std::ifstream result(folder + "/.replay_seconds");
    if (figures.status != 0 || !(result >> seconds))
        throw std::runtime_error(program + " did not replay the accesses");
    return seconds;
}

double instructions_per_access(const std::string& program, const std::string& folder,
                               uint64_t accesses) {
    return static_cast<double>(count_instructions(program, replay_line(simulated(), "accesses.bin"),
                                                  folder, REPLAY_FLOOR)) /
           static_cast<double>(accesses);
}

void BM_Simulator(benchmark::State& state) {
    failing_alone(state, [&] {
        const std::string old_replay = baseline();
        // Instructions from the shrunk inputs (a 256 KB save): per access they are the same.
        const std::string counted_folder = accesses_only("simulator_count", Size::COUNTED);
        const uint64_t counted_accesses = load_floor(counted_folder + "/accesses.bin").count;
        const double instr =
            instructions_per_access(built("vorpelt_replay"), counted_folder, counted_accesses);
        const double old_instr =
            old_replay.empty()
                ? 0.0
                : instructions_per_access(old_replay, counted_folder, counted_accesses);
        const std::string folder = accesses_only("simulator", Size::FULL);
        const uint64_t accesses = load_floor(folder + "/accesses.bin").count;
        double best = 1e30;
        double old_best = 1e30;
        for ([[maybe_unused]] auto _ : state) {
            const double seconds = replay_seconds(built("vorpelt_replay"), folder);
            if (!old_replay.empty())
                old_best = std::min(old_best, replay_seconds(old_replay, folder));
            state.SetIterationTime(seconds);
            best = std::min(best, seconds);
        }
        const auto per_second = [accesses](double seconds) {
            return seconds < 1e30 ? static_cast<double>(accesses) / seconds / 1e6 : 0.0;
        };
        state.counters["accesses_M"] = static_cast<double>(accesses) / 1e6;
        state.counters["Macc_per_s"] = per_second(best);
        state.counters["instr_per_acc"] = instr;
        // The older tree's figures, and how much faster this one is: 0 without it.
        state.counters["old_Macc_per_s"] = per_second(old_best);
        state.counters["old_instr_per_acc"] = old_instr;
        state.counters["speedup"] = old_replay.empty() ? 0.0 : old_best / best;
        state.counters["speedup_instr"] =
            old_replay.empty() || instr == 0 ? 0.0 : old_instr / instr;
    });
}

const bool REGISTERED = [] {
    const std::string old_replay = baseline();
    benchmark::AddCustomContext(
        "simulator baseline",
        old_replay.empty() ? "none (VORPELT_BASELINE_REPLAY names no program)" : old_replay);
    benchmark::RegisterBenchmark("BM_Simulator/save_rom_4mb_mbc5", BM_Simulator)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond)
        ->MinTime(5.0);
    return true;
}();

}  // namespace
}  // namespace vorpelt::bench
