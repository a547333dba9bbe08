// The shared main of the five deliverables: port permission first (before any file is
// opened, and only when there is something to do), then the run.
#pragma once

#include <cstdio>
#include <memory>
#include <string>

#include "bus/bus.h"
#include "frontend/program.h"
#include "frontend/run_state.h"
#include "platform/native/native_platform.h"

namespace vorpelt {

template <typename MakeBus>
int native_main(int argc, char** argv, MakeBus make_bus) {
    NativePlatform platform;
    std::string error;
    if (argc > 1 && !platform.acquire_ports(error)) {
        std::fprintf(stderr,
                     "%s: no access to the I/O ports (%s): run it as root, or give it "
                     "CAP_SYS_RAWIO (setcap cap_sys_rawio+ep)\n",
                     argv[0], error.c_str());
        return 1;
    }
    Console console(stdout);
    RunState run;
    std::unique_ptr<Bus> bus = make_bus(platform, console, run.wait_count);
    Context ctx{*bus, console, run, platform};
    return run_to_status(ctx, argc, argv);
}

}  // namespace vorpelt
