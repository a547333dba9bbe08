// SPDX-License-Identifier: MIT
// The simulator alone: the port accesses of a 4 MB MBC5 save over each interface,
// replayed by vorpelt_replay with no program around them, in port accesses per second
// and instructions per access, and those set against the first-wiring reader's. `make bench` also
// builds vorpelt_replay from an older commit (tests/bench/baseline) and names it in
// VORPELT_BASELINE_REPLAY; the row then runs both, turn about, and shows the speed-up of this
// tree's simulator over that one in the same terms.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "tests/bench/bench_support.h"
#include "tests/bench/floor_record.h"

namespace vorpelt::bench {
namespace {

// The save of each interface, the first-wiring reader's first: the others are set
// against it.
constexpr const char* SAVES[] = {"save_rom_4mb_mbc5", "save_rom_4mb_lptb", "save_rom_4mb_io48",
                                 "save_rom_4mb_io56", "save_rom_4mb_xc_epp"};

const Operation& operation_named(const std::string& name) {
    for (const Operation& operation : operations()) {
        if (name == operation.name) return operation;
    }
    throw std::logic_error("no operation " + name);
}

// The older tree's vorpelt_replay, or "" when there is none.
std::string baseline() {
    const char* path = std::getenv("VORPELT_BASELINE_REPLAY");
    return path != nullptr && std::filesystem::exists(path) ? path : "";
}

// The operation's accesses alone, as a floor file in a fresh folder with its inputs.
std::string accesses_only(const Operation& simulated, const std::string& scratch, Size size) {
    std::string folder = scratch_folder(scratch);
    prepare(folder, simulated.files, size);
    Floor floor = record(simulated, folder);
    floor.text.clear();
    floor.output.clear();
    floor.bytes.clear();
    save_floor(folder + "/accesses.bin", floor);
    return folder;
}

// One replay by program as a child: the seconds the replay itself took.
double replay_seconds(const Operation& simulated, const std::string& program,
                      const std::string& folder) {
    const ProcessFigures figures =
        run_process(program, replay_line(simulated, "accesses.bin"), folder);
    double seconds = 0;
    std::ifstream result(folder + "/.replay_seconds");
    if (figures.status != 0 || !(result >> seconds))
        throw std::runtime_error(program + " did not replay the accesses");
    return seconds;
}

double instructions_per_access(const Operation& simulated, const std::string& program,
                               const std::string& folder, uint64_t accesses) {
    return static_cast<double>(count_instructions(program, replay_line(simulated, "accesses.bin"),
                                                  folder, REPLAY_FLOOR)) /
           static_cast<double>(accesses);
}

// The shrunk inputs' accesses (a 256 KB save: per access the instructions are the same)
// and this tree's instructions per access over them, made once for each operation, as
// the reader's serve every row.
struct Counted {
    std::string folder;
    uint64_t accesses = 0;
    double instr = 0;
};

const Counted& counted(const Operation& simulated) {
    static std::map<std::string, Counted> made;
    auto found = made.find(simulated.name);
    if (found != made.end()) return found->second;
    Counted figures;
    figures.folder =
        accesses_only(simulated, std::string("simulator_count_") + simulated.name, Size::COUNTED);
    figures.accesses = load_floor(figures.folder + "/accesses.bin").count;
    figures.instr = instructions_per_access(simulated, built("vorpelt_replay"), figures.folder,
                                            figures.accesses);
    return made.emplace(simulated.name, figures).first->second;
}

void BM_Simulator(benchmark::State& state, const char* name) {
    failing_alone(state, [&] {
        const Operation& simulated = operation_named(name);
        const std::string old_replay = baseline();
        const Counted& figures = counted(simulated);
        const double instr = figures.instr;
        const double reader_instr = counted(operation_named(SAVES[0])).instr;
        const double old_instr =
            old_replay.empty()
                ? 0.0
                : instructions_per_access(simulated, old_replay, figures.folder, figures.accesses);
        const std::string folder =
            accesses_only(simulated, std::string("simulator_") + name, Size::FULL);
        const uint64_t accesses = load_floor(folder + "/accesses.bin").count;
        double best = 1e30;
        double old_best = 1e30;
        for ([[maybe_unused]] auto _ : state) {
            const double seconds = replay_seconds(simulated, built("vorpelt_replay"), folder);
            if (!old_replay.empty())
                old_best = std::min(old_best, replay_seconds(simulated, old_replay, folder));
            state.SetIterationTime(seconds);
            best = std::min(best, seconds);
        }
        const auto per_second = [accesses](double seconds) {
            return seconds < 1e30 ? static_cast<double>(accesses) / seconds / 1e6 : 0.0;
        };
        state.counters["accesses_M"] = static_cast<double>(accesses) / 1e6;
        state.counters["Macc_per_s"] = per_second(best);
        state.counters["instr_per_acc"] = instr;
        // Against the first-wiring reader's (its own row shows 1).
        state.counters["vs_reader_instr"] = reader_instr == 0 ? 0.0 : instr / reader_instr;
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
    for (const char* name : SAVES) {
        benchmark::RegisterBenchmark((std::string("BM_Simulator/") + name).c_str(), BM_Simulator,
                                     name)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond)
            ->MinTime(5.0);
    }
    return true;
}();

}  // namespace
}  // namespace vorpelt::bench
