// SPDX-License-Identifier: MIT
// Two pipes through which a test holds vorpelt-sim (VORPELT_SIM_HOLD): the machine stops
// before its run and after each number of port accesses it is told, and cannot go on
// while the test looks at what the program has done. Nothing is left to timing.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace vorpelt::testing {

class SimHold {
  public:
    // Stops this many port accesses apart come a few hundred times in a save.
    static constexpr uint64_t STEP = 1 << 16;

    SimHold();
    ~SimHold();
    SimHold(const SimHold&) = delete;
    SimHold& operator=(const SimHold&) = delete;

    // In a forked child, before its exec: the machine's ends stay open in the program.
    void give_to_child() const;
    // For posix_spawn: the machine's ends, and the setting that names them once they are
    // the child's descriptors in and out.
    int machine_in() const { return go_[0]; }
    int machine_out() const { return stop_[1]; }
    static std::string setting(int in, int out);
    // In the parent, once the child runs: the machine's end of its stops is the child's
    // alone, so that its end shows here.
    void keep_own_ends();

    // Waits until the machine is at a stop (true) or has ended (false); whenever other has
    // something to read first, calls on_other.
    bool stopped(int other = -1, const std::function<void()>& on_other = nullptr) const;
    // From a stop: the machine runs steps more accesses to the next one (0: to its end).
    void run_on(uint64_t steps) const;
    // Runs the machine STEP accesses at a time until done() holds at a stop (true, the
    // machine held there) or the machine has ended (false).
    bool run_until(const std::function<bool()>& done) const;

  private:
    int go_[2] = {-1, -1};
    int stop_[2] = {-1, -1};
};

}  // namespace vorpelt::testing
