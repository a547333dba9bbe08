// SPDX-License-Identifier: MIT
// The program on the first-wiring backend over a recording platform: every port access
// and delay is kept, and the run's values can be looked at after it ended.
#pragma once

#include <string>
#include <vector>

#include "bus/lpt/lpt_backend.h"
#include "frontend/run_program.h"
#include "run/run_state.h"
#include "tests/support/memory_console.h"
#include "tests/support/recording_platform.h"

namespace vorpelt::testing {

class DirectRun {
  public:
    DirectRun() = default;
    DirectRun(const DirectRun&) = delete;
    DirectRun& operator=(const DirectRun&) = delete;

    // Runs the program with these options (the program name is added) and returns its
    // exit status.
    int operator()(const std::vector<std::string>& options) {
        std::vector<const char*> argv{"vorpelt-lpt"};
        for (const std::string& option : options)
            argv.push_back(option.c_str());
        Context ctx{bus_, memory_.console(), run, platform};
        return run_to_status(ctx, static_cast<int>(argv.size()), argv.data());
    }

    std::string out() { return memory_.text(); }

    RecordingPlatform platform;
    RunState run;

  private:
    MemoryConsole memory_;
    LptBackend bus_{platform, memory_.console(), run.wait_count};
};

}  // namespace vorpelt::testing
