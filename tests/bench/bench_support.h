// SPDX-License-Identifier: MIT
// Benchmarks run the real programs as child processes, so that the figures are those a
// user sees: wall time from start to exit and the child's peak resident memory.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdint>
#include <exception>
#include <string>
#include <vector>

#include "tests/support/temp_dir.h"

namespace vorpelt::bench {

struct ProcessFigures {
    int status = -1;
    double seconds = 0;
    long peak_kb = 0;  // maximum resident set size
};

// Runs the program (path relative to the build folder, or absolute) with args in cwd;
// with piped, its standard input is a pipe that file's bytes are written into.
ProcessFigures run_process(const std::string& program, const std::vector<std::string>& args,
                           const std::string& cwd, const std::string& piped = "");

// Times one run per iteration and reports its peak memory; fails the benchmark on a
// non-zero exit.
void measure(benchmark::State& state, const std::string& program,
             const std::vector<std::string>& args, const std::string& cwd,
             const std::string& piped = "");

// Runs the benchmark's body, a fault in which fails that benchmark alone, with its
// message, and not the whole run.
template <typename Body>
void failing_alone(benchmark::State& state, Body body) {
    try {
        body();
    } catch (const std::exception& fault) {
        state.SkipWithError(fault.what());
    }
}

// A scratch folder under the build tree, made fresh for each benchmark.
std::string scratch_folder(const std::string& name);

// The user-space instructions a run of the program retires, counted by callgrind; with
// inside, only those in the functions of that name (callgrind's pattern) and what they
// call. Throws if the run fails; 0 when valgrind is not installed.
uint64_t count_instructions(const std::string& program, const std::vector<std::string>& args,
                            const std::string& cwd, const std::string& inside = "");

// What counts the instructions, as the report's header says it.
std::string instruction_counter();

// Absolute path of a built program.
std::string built(const std::string& program);

}  // namespace vorpelt::bench
