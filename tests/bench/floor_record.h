// SPDX-License-Identifier: MIT
// The operations the floor benchmarks measure, their input files, and the recording of a
// run of the real program into the floor that replays it (replay/floor_replay.h).
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "programs/sim/sim_options.h"
#include "tests/bench/replay/floor_replay.h"

namespace vorpelt::bench {

enum class Files { NONE, ROM_4MB, RAM_128KB, MODULE_2MB };

// The input files at full size, for the timed runs, or shrunk for callgrind's counts,
// which run some twenty times slower: a 256 KB ROM in place of 4 MB, a 64 KB image for
// the 4-Mbit chip in place of 512 KB. A transfer's accesses per byte do not depend on
// its size, so neither does the ratio of its instructions to its floor's. (A chip erase
// before a programming does not shrink with the image, and so weighs more in the count;
// the 64-in-1 module is always 2 MB.)
enum class Size { FULL, COUNTED };

struct Operation {
    const char* name;
    Files files;
    std::vector<std::string> args;  // vorpelt-sim's line: simulator options, "--", program's
    const char* output = nullptr;   // the file the program writes, in the scratch folder
    // Runs for an operation longer than the five seconds each row is given, which would
    // get only one run, and so a best of one; 0 for as many as fill the five seconds.
    int runs = 0;
};

const std::vector<Operation>& operations();

// Writes the operation's input files into folder.
void prepare(const std::string& folder, Files files, Size size);

// The operation's floor: its accesses (as Keep::spread keeps them), text and file, from
// two runs of the program in this process, in folder (a first tells how many accesses
// the run makes, and so which of the second's to keep).
Floor record(const Operation& operation, const std::string& folder);

// vorpelt_replay's line for the floor file (in the working folder) of operation; the
// seconds it took go into .replay_seconds.
std::vector<std::string> replay_line(const Operation& operation, const std::string& floor_file);

// The working folder for as long as it lives, as vorpelt-sim has it: the machine's files
// and the program's are named relative to it.
class InFolder {
  public:
    explicit InFolder(const std::string& folder) : saved_(std::filesystem::current_path()) {
        std::filesystem::current_path(folder);
    }
    ~InFolder() { std::filesystem::current_path(saved_); }
    InFolder(const InFolder&) = delete;
    InFolder& operator=(const InFolder&) = delete;

  private:
    std::filesystem::path saved_;
};

// The same machine with nothing to do: the line of operation with the program's part
// replaced by a start-up wait. Every run pays for it: the process, the building of the
// simulated machine (which the floor does before its clock starts) and the wait.
std::vector<std::string> idle_line(const Operation& operation);

}  // namespace vorpelt::bench
