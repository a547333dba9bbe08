#include <cstdio>
#include <new>
#include <string>

#include "console/standard_streams.h"
#include "console/stop_signal.h"
#include "programs/sim/sim_machine.h"
#include "programs/sim/sim_options.h"

int main(int argc, char** argv) {
    if (!vorpelt::fill_closed_standard_streams()) return 2;
    vorpelt::install_stop_signals();
    if (argc == 2 && (std::string(argv[1]) == "--help" || std::string(argv[1]) == "-h")) {
        std::fputs(vorpelt::simhost::SIM_USAGE, stdout);
        return 0;
    }
    try {
        vorpelt::simhost::SimOptions options;
        std::string error;
        if (!vorpelt::simhost::parse_sim_options(argc, argv, options, error)) {
            std::fprintf(stderr, "vorpelt-sim: %s\n%s", error.c_str(), vorpelt::simhost::SIM_USAGE);
            return 2;
        }
        return vorpelt::simhost::run_simulation(options, stdout, stderr);
    } catch (const std::bad_alloc&) {
        std::fputs("vorpelt-sim: out of memory\n", stderr);
        return 2;
    }
}
