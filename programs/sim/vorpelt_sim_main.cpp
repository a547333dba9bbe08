// SPDX-License-Identifier: MIT
#include <cstdio>
#include <string>

#include "programs/sim/sim_machine.h"
#include "programs/sim/sim_options.h"

int main(int argc, char** argv) {
    if (argc == 2 && (std::string(argv[1]) == "--help" || std::string(argv[1]) == "-h")) {
        std::fputs(vorpelt::simhost::SIM_USAGE, stdout);
        return 0;
    }
    vorpelt::simhost::SimOptions options;
    std::string error;
    if (!vorpelt::simhost::parse_sim_options(argc, argv, options, error)) {
        std::fprintf(stderr, "vorpelt-sim: %s\n%s", error.c_str(), vorpelt::simhost::SIM_USAGE);
        return 2;
    }
    return vorpelt::simhost::run_simulation(options, stdout, stderr);
}
