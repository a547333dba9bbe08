// SPDX-License-Identifier: MIT
#include "programs/sim/sim_hold.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "programs/sim/sim_builders.h"

namespace vorpelt::simhost {
namespace {

struct HoldEnds {
    int in = -1;
    int out = -1;
};

// Says the machine has stopped, and waits for the accesses to the next stop (0: none).
uint64_t stop(HoldEnds ends) {
    const char stopped = 's';
    if (write(ends.out, &stopped, 1) != 1) return 0;
    std::string line;
    char c = 0;
    for (ssize_t n; line.find('\n') == std::string::npos && (n = read(ends.in, &c, 1)) != 0;) {
        if (n == 1) {
            line += c;
        } else if (errno != EINTR) {  // a test may signal the machine while it waits
            break;
        }
    }
    return std::strtoull(line.c_str(), nullptr, 10);
}

void stop_after(sim::SimPc& pc, HoldEnds ends, uint64_t at, uint64_t step) {
    if (step == 0) return;
    pc.on_access_count(at + step,
                       [&pc, ends, at, step] { stop_after(pc, ends, at + step, stop(ends)); });
}

}  // namespace

void hold_as_told(sim::SimPc& pc) {
    const char* setting = std::getenv("VORPELT_SIM_HOLD");
    if (setting == nullptr) return;
    HoldEnds ends;
    char rest = 0;
    if (std::sscanf(setting, "%d,%d%c", &ends.in, &ends.out, &rest) != 2 ||
        fcntl(ends.in, F_GETFD) < 0 || fcntl(ends.out, F_GETFD) < 0) {
        throw SimError(std::string("VORPELT_SIM_HOLD names no two open descriptors: '") + setting +
                       "'");
    }
    stop_after(pc, ends, 0, stop(ends));
}

}  // namespace vorpelt::simhost
