// SPDX-License-Identifier: MIT
// The floor of an operation, as data and as the bare loop that replays it. Both the
// benchmark process and the replay program (replay_main.cpp) run it: the benchmark times
// it beside the operation, the replay program is counted by callgrind and is also built
// against an older tree, to time the simulator alone before and after a change to it.
// So this needs nothing of the tree but the simulated machine and its options.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "programs/sim/sim_options.h"
#include "sim/pc/sim_pc.h"

namespace vorpelt::bench {

// Which of a run's port accesses are kept: the first `window` of every `stretch`. A run
// too long to keep whole is cut into WINDOWS stretches and the start of each is kept, so
// that a flash programming, whose first millions of accesses are only the erase's polls,
// is replayed with its programming too, in the proportions the run made them.
struct Keep {
    uint64_t stretch = 1;
    uint64_t window = 0;  // 0: keep none, only count

    static constexpr std::size_t RECORDED = std::size_t{8} << 20;
    static constexpr uint64_t WINDOWS = 64;

    // What to keep of a run of total accesses.
    static Keep spread(uint64_t total);
};

struct Access {
    bool write;
    uint16_t port;
    uint8_t value;
};

// What the floor does: the run's port accesses (those kept, as indices into the distinct
// accesses), each window replayed for as many accesses as its stretch of the run had; the
// text the run printed; the file it wrote (output, empty for none) with its bytes.
struct Floor {
    std::vector<Access> kinds;
    std::vector<uint16_t> sequence;  // the kept windows one after another
    uint64_t count = 0;              // accesses the run made
    Keep keep;
    std::string text;
    std::string output;
    std::vector<uint8_t> bytes;
};

void save_floor(const std::string& path, const Floor& floor);
Floor load_floor(const std::string& path);

// vorpelt-sim's options from its command line (without the program's name), with no keys
// waiting: an operation that asks for one fails instead of waiting.
simhost::SimOptions parse_line(const std::vector<std::string>& args);

// What the floor took, in seconds: all of it, and the file's part of it.
struct FloorSeconds {
    double total = 0;
    double file = 0;
};

// The bare loop into pc, a machine built afresh: the accesses, the text put out to
// /dev/null, the file written safely into folder. callgrind counts the instructions of
// this function alone (by its name), so everything the floor does is done inside it.
FloorSeconds replay_floor(sim::SimPc& pc, const Floor& floor, const std::string& folder);
inline constexpr const char* REPLAY_FLOOR = "*replay_floor*";  // callgrind's name for it

}  // namespace vorpelt::bench
