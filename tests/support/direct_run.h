// The program on the first-wiring backend over a recording platform: every port access
// and delay is kept, and the run's values can be looked at after it ended.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bus/lpt/lpt_backend.h"
#include "frontend/program.h"
#include "frontend/run_state.h"
#include "tests/support/recording_platform.h"

namespace vorpelt::testing {

class DirectRun {
  public:
    DirectRun() : console_(stream_), bus_(platform, console_, run.wait_count) {}
    ~DirectRun() {
        std::fclose(stream_);
        std::free(buffer_);
    }
    DirectRun(const DirectRun&) = delete;
    DirectRun& operator=(const DirectRun&) = delete;

    // Runs the program with these options (the program name is added) and returns its
    // exit status.
    int operator()(const std::vector<std::string>& options) {
        std::vector<const char*> argv{"vorpelt-lpt"};
        for (const std::string& option : options)
            argv.push_back(option.c_str());
        Context ctx{bus_, console_, run, platform};
        return run_to_status(ctx, static_cast<int>(argv.size()), argv.data());
    }

    std::string out() {
        std::fflush(stream_);
        return std::string(buffer_, size_);
    }

    RecordingPlatform platform;
    RunState run;

  private:
    char* buffer_ = nullptr;
    std::size_t size_ = 0;
    std::FILE* stream_ = open_memstream(&buffer_, &size_);
    Console console_;
    LptBackend bus_;
};

}  // namespace vorpelt::testing
