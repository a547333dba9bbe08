#include <cstdio>
#include <string>

#include "programs/sim/sim_machine.h"
#include "programs/sim/sim_options.h"

int main(int argc, char** argv) {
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
    if (options.version) {
        std::puts("vorpelt-sim " VORPELT_VERSION);
        return 0;
    }
    return vorpelt::simhost::run_simulation(options, stdout, stderr);
}
