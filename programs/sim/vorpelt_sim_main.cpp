// SPDX-License-Identifier: MIT
#include <cstdio>
#include <new>
#include <string>

#include "console/progress_channel.h"
#include "console/standard_streams.h"
#include "console/stop_signal.h"
#include "programs/sim/sim_machine.h"
#include "programs/sim/sim_options.h"

int main(int argc, char** argv) {
    if (!vorpelt::fill_closed_standard_streams()) return 2;
    vorpelt::install_stop_signals();
    try {
        vorpelt::simhost::SimOptions options;
        std::string error;
        if (!vorpelt::simhost::parse_sim_options(argc, argv, options, error)) {
            std::fprintf(stderr, "vorpelt-sim: %s\nTry 'vorpelt-sim --help'.\n", error.c_str());
            return 2;
        }
        if (options.help) {
            std::fputs(vorpelt::simhost::sim_usage().c_str(), stdout);
            return 0;
        }
        if (options.list) {
            std::fputs(vorpelt::simhost::sim_list(*options.list).c_str(), stdout);
            return 0;
        }
        if (options.version) {
            std::puts("vorpelt-sim " VORPELT_VERSION);
            return 0;
        }
        const auto progress = vorpelt::ProgressChannel::from_environment();
        return vorpelt::simhost::run_simulation(options, stdout, stderr, progress.get());
    } catch (const std::bad_alloc&) {
        std::fputs("vorpelt-sim: out of memory\n", stderr);
        return 2;
    }
}
