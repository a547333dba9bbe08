// SPDX-License-Identifier: MIT
// The floor of each operation: the very port accesses the operation makes, issued into
// a fresh simulated machine (same interface, same cartridge) by a bare loop, the text it
// prints put out, and the file it writes (if any) put on the disk as any program that
// keeps a file safe must. No program can be faster than that on the simulator, so each
// operation is reported as a ratio to it, twice: in instructions retired, which callgrind
// counts the same on a busy machine as on a quiet one, and in wall time. The accesses are
// recorded in process, from runs of the real program; the operation is then timed as
// vorpelt-sim runs it, in this process and as a child, and counted as a child.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <future>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "programs/sim/sim_machine.h"
#include "tests/bench/bench_support.h"
#include "tests/bench/floor_record.h"

namespace vorpelt::bench {
namespace {

// The floor in this process, into a machine built afresh before its clock starts.
FloorSeconds floor_seconds(const simhost::SimOptions& options, const Floor& floor,
                           const std::string& folder) {
    std::unique_ptr<simhost::SimMachine> machine;
    {
        const InFolder in_folder(folder);
        machine = std::make_unique<simhost::SimMachine>(options);
    }
    return replay_floor(machine->pc(), floor, folder);
}

// The whole of a vorpelt-sim run (the machine built, the program run, the machine's files
// written back) in this process, as vorpelt-sim's main makes it. Here the simulator is the
// very code the floor runs, so the ratio shows what the program costs and not where the
// linker happened to put the simulator in each executable, which alone moves a child's
// time against the floor's by up to a fifth.
double in_process_seconds(const std::vector<std::string>& args, const std::string& folder) {
    const simhost::SimOptions options = parse_line(args);
    const InFolder in_folder(folder);
    std::FILE* sink = std::fopen("/dev/null", "w");
    if (sink == nullptr) throw std::runtime_error("cannot open /dev/null");
    const auto start = std::chrono::steady_clock::now();
    const int status = simhost::run_simulation(options, sink, sink);
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::fclose(sink);
    if (status != 0)
        throw std::runtime_error("the run in process ended with status " + std::to_string(status));
    return seconds;
}

// Instructions, from callgrind: the operation's vorpelt-sim run, its idle run, and the
// floor in vorpelt_replay. They are the same however busy the machine is.
struct Counts {
    uint64_t accesses = 0;
    uint64_t op = 0;
    uint64_t idle = 0;
    uint64_t floor = 0;
};

// The three runs go side by side, each in a folder of its own (a run writes its files
// back), as the slowest of them takes minutes under callgrind.
Counts count(const Operation& operation) {
    const std::string name = std::string("count_") + operation.name;
    const std::string folder = scratch_folder(name);
    prepare(folder, operation.files, Size::COUNTED);
    const Floor floor = record(operation, folder);
    const auto copy = [&name, &folder](const std::string& suffix) {
        std::string other = scratch_folder(name + suffix);
        std::filesystem::copy(folder, other,
                              std::filesystem::copy_options::recursive |
                                  std::filesystem::copy_options::overwrite_existing);
        return other;
    };
    const std::string op_folder = copy("_op");
    const std::string idle_folder = copy("_idle");
    save_floor(folder + "/floor.bin", floor);
    auto floor_count = std::async(std::launch::async, [&] {
        return count_instructions(built("vorpelt_replay"), replay_line(operation, "floor.bin"),
                                  folder, REPLAY_FLOOR);
    });
    auto op_count = std::async(std::launch::async, [&] {
        return count_instructions(built("vorpelt-sim"), operation.args, op_folder);
    });
    Counts counts;
    counts.accesses = floor.count;
    counts.idle = count_instructions(built("vorpelt-sim"), idle_line(operation), idle_folder);
    counts.op = op_count.get();
    counts.floor = floor_count.get();
    return counts;
}

// The benchmark calls a row's function more than once, to learn how many runs fill its
// time; the counts, which never change, are made for the first call only.
const Counts& counts_of(std::size_t row) {
    static std::map<std::size_t, Counts> made;
    auto found = made.find(row);
    if (found == made.end()) found = made.emplace(row, count(operations()[row])).first;
    return found->second;
}

void BM_Floor(benchmark::State& state, std::size_t row) {
    failing_alone(state, [&] {
        const Operation& operation = operations()[row];
        const Counts& counts = counts_of(row);
        const std::string folder = scratch_folder(std::string("floor_") + operation.name);
        prepare(folder, operation.files, Size::FULL);
        const simhost::SimOptions options = parse_line(operation.args);
        const Floor floor = record(operation, folder);
        const std::vector<std::string> idle = idle_line(operation);
        // The fastest of the runs, for each: on a shared machine it is the one least disturbed.
        double floor_best = 1e30;
        double file_best = 1e30;     // 0 for an operation that writes no file
        double op_best = 1e30;       // as a child, as a user runs it
        double startup_best = 1e30;  // a child that only starts and ends: what every run pays
        double inner_best = 1e30;    // in this process
        double inner_idle_best = 1e30;
        long peak_kb = 0;
        for ([[maybe_unused]] auto _ : state) {
            const FloorSeconds seconds = floor_seconds(options, floor, folder);
            // Each run in this process comes after a child's, which leaves the caches as cold
            // for the one as for the other. Run straight after the operation, the idle run
            // would find the code they share warm, and the operation would be charged for it.
            const ProcessFigures figures =
                run_process(built("vorpelt-sim"), operation.args, folder);
            inner_best = std::min(inner_best, in_process_seconds(operation.args, folder));
            const ProcessFigures startup = run_process(built("vorpelt-sim"), idle, folder);
            inner_idle_best = std::min(inner_idle_best, in_process_seconds(idle, folder));
            if (figures.status != 0 || startup.status != 0) {
                state.SkipWithError("the program did not end with status 0");
                return;
            }
            state.SetIterationTime(figures.seconds);
            startup_best = std::min(startup_best, startup.seconds);
            floor_best = std::min(floor_best, seconds.total);
            file_best = std::min(file_best, seconds.file);
            op_best = std::min(op_best, figures.seconds);
            peak_kb = std::max(peak_kb, figures.peak_kb);
        }
        state.counters["accesses_M"] = static_cast<double>(floor.count) / 1e6;
        state.counters["floor_ms"] = floor_best * 1e3;
        // The floor's durable write of the file (0 where the operation writes none).
        state.counters["file_ms"] = file_best * 1e3;
        state.counters["op_ms"] = op_best * 1e3;
        // All three without the fixed cost of starting the program, which is all that a short
        // operation's ratio would show otherwise. In instructions (the figure the goals
        // quote), from the shrunk inputs' run, whose accesses are counted_M:
        state.counters["counted_M"] = static_cast<double>(counts.accesses) / 1e6;
        state.counters["ratio_instr"] =
            counts.floor == 0
                ? 0.0
                : (static_cast<double>(counts.op) - static_cast<double>(counts.idle)) /
                      static_cast<double>(counts.floor);
        // In time: the operation in this process (the figure to hold against the floor) and
        // as a child.
        state.counters["ratio"] = (inner_best - inner_idle_best) / floor_best;
        state.counters["ratio_child"] = (op_best - startup_best) / floor_best;
        state.counters["peak_MB"] = static_cast<double>(peak_kb) / 1024.0;
    });
}

// One benchmark per operation, registered from the table.
const bool REGISTERED = [] {
    benchmark::AddCustomContext("instructions", instruction_counter());
    for (std::size_t row = 0; row < operations().size(); ++row) {
        const Operation& operation = operations()[row];
        auto* registered = benchmark::RegisterBenchmark(
                               (std::string("BM_Floor/") + operation.name).c_str(), BM_Floor, row)
                               ->UseManualTime()
                               ->Unit(benchmark::kMillisecond);
        // Long enough that even a one-second operation is run several times: the figures
        // are the fastest runs, and two runs are too few for that to be steady.
        if (operation.runs > 0) {
            registered->Iterations(operation.runs);
        } else {
            registered->MinTime(5.0);
        }
    }
    return true;
}();

}  // namespace
}  // namespace vorpelt::bench
