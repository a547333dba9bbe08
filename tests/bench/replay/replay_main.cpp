// SPDX-License-Identifier: MIT
// vorpelt_replay FLOOR RESULT SIMULATOR-LINE...: builds the machine vorpelt-sim's line
// describes (in the working folder), replays the floor file FLOOR into it and writes the
// seconds the replay took to RESULT. The benchmark runs it under callgrind to count the
// floor's instructions, and times with it the simulator alone, in this tree and in one
// built from an older commit (tests/bench/baseline), each the same way.
#include <cstdio>
#include <exception>
#include <stdexcept>
#include <string>
#include <vector>

#include "programs/sim/sim_machine.h"
#include "tests/bench/replay/floor_replay.h"

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: vorpelt_replay FLOOR RESULT [vorpelt-sim's line]\n");
        return 2;
    }
    try {
        const vorpelt::bench::Floor floor = vorpelt::bench::load_floor(argv[1]);
        vorpelt::simhost::SimMachine machine(
            vorpelt::bench::parse_line(std::vector<std::string>(argv + 3, argv + argc)));
        const vorpelt::bench::FloorSeconds seconds =
            vorpelt::bench::replay_floor(machine.pc(), floor, ".");
        std::FILE* result = std::fopen(argv[2], "w");
        if (result == nullptr) throw std::runtime_error(std::string("cannot open ") + argv[2]);
        const bool written = std::fprintf(result, "%.9f\n", seconds.total) > 0;
        if (std::fclose(result) != 0 || !written)
            throw std::runtime_error(std::string("cannot write ") + argv[2]);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "vorpelt_replay: %s\n", error.what());
        return 1;
    }
    return 0;
}
