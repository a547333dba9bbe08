// SPDX-License-Identifier: MIT
// The shared main of the five deliverables: port permission first (before any file is
// opened, and only when there is something to do), then root and capabilities dropped
// (inside acquire_ports), then the run. Each main says what its interface hangs on, so
// that only the parallel-port programs use the kernel's parallel-port devices and each
// card program takes only the ranges its card can be at.
#pragma once

#include <cstdio>
#include <memory>
#include <string>

#include "bus/bus.h"
#include "console/standard_streams.h"
#include "console/stop_signal.h"
#include "frontend/run_program.h"
#include "platform/native/native_platform.h"
#include "run/run_state.h"

namespace vorpelt {

template <typename MakeBus>
int native_main(int argc, char** argv, NativePlatform platform, MakeBus make_bus) {
    if (!fill_closed_standard_streams()) return 1;
    install_stop_signals();
    std::string error;
    if (argc > 1 && !platform.acquire_ports(error)) {
        std::fprintf(stderr, "%s: %s\n", argv[0], error.c_str());
        return 1;
    }
    Console console(stdout);
    RunState run;
    std::unique_ptr<Bus> bus = make_bus(platform, console, run.wait_count);
    Context ctx{*bus, console, run, platform};
    return run_to_status(ctx, argc, argv);
}

}  // namespace vorpelt
