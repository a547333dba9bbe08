// SPDX-License-Identifier: MIT
// The main of every deliverable, built once per row of the deliverables table (the build
// names the row): port permission first (before any file is opened, and only when there
// is something to do), then root and capabilities dropped (inside acquire_ports, and in
// any case before a byte is written), then the run. The row says what the interface
// hangs on, so that only the parallel-port programs use the kernel's parallel-port
// devices.
#include <cstdio>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "console/progress_channel.h"
#include "console/standard_streams.h"
#include "console/stop_signal.h"
#include "frontend/run_program.h"
#include "platform/native/native_platform.h"
#include "platform/native/privileges.h"
#include "programs/deliverables.h"
#include "run/run_state.h"

namespace {

constexpr const vorpelt::Deliverable& THIS_PROGRAM =
    vorpelt::deliverable_named(VORPELT_DELIVERABLE);

}  // namespace

int main(int argc, char** argv) {
    using namespace vorpelt;
    if (!fill_closed_standard_streams()) return 1;
    install_stop_signals();
    const std::unique_ptr<ProgressChannel> progress = ProgressChannel::from_environment();
    std::vector<uint16_t> card_bases;
    for (uint16_t base : THIS_PROGRAM.card_bases) {
        if (base != 0) card_bases.push_back(base);
    }
    NativePlatform platform(THIS_PROGRAM.port, std::move(card_bases));
    std::string error;
    // Nothing is written on the caller's descriptors while the privileges the program was
    // installed with are held: the ports are requested and the privileges dropped first.
    const bool acquired = argc > 1 ? platform.acquire_ports(error) : true;
    std::string reason;
    const bool dropped = drop_privileges(reason);
    if (acquired && !dropped) {
        error = "cannot give up the privileges it was installed with (" + reason + ")";
    }
    if (!acquired || !dropped) {
        std::fprintf(stderr, "%s: %s\n", argv[0], error.c_str());
        // Still privileged: the channel stays silent, the status says it all.
        if (progress && dropped) {
            progress->start("vorpelt-" + std::string(THIS_PROGRAM.name), THIS_PROGRAM.name, false);
            progress->result(false, error, true);
            progress->end(1);
        }
        return 1;
    }
    if (progress) {
        progress->start("vorpelt-" + std::string(THIS_PROGRAM.name), THIS_PROGRAM.name, false);
    }
    Console console(stdout);
    console.attach_progress(progress.get());
    RunState run;
    std::unique_ptr<Bus> bus = make_bus_on(THIS_PROGRAM, platform, console, run.wait_count);
    Context ctx{*bus, console, run, platform};
    const int status = run_to_status(ctx, argc, argv);
    if (progress) progress->end(status);
    return status;
}
