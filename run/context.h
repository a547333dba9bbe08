// SPDX-License-Identifier: MIT
// What every operation works with: the bus, the console, the run's values and the clock.
#pragma once

#include "bus/bus.h"
#include "console/console.h"
#include "platform/platform.h"
#include "run/run_state.h"

namespace vorpelt {

struct Context {
    Bus& bus;
    Console& console;
    RunState& run;
    Clock& clock;
};

}  // namespace vorpelt
