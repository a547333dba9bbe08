// SPDX-License-Identifier: MIT
// A test's handle on a running machine: with VORPELT_SIM_HOLD=IN,OUT (two descriptors the
// test gave it), the machine stops before its run and again after each number of port
// accesses it is told, so that a test can look at what the program has shown while it
// cannot go on.
#pragma once

#include "sim/pc/sim_pc.h"

namespace vorpelt::simhost {

// At each stop the machine writes one byte to OUT, then reads one line from IN: "N\n" runs
// N more accesses to the next stop; 0, or the end of IN, runs on to the end. Nothing
// without the setting; throws SimError when it names no two open descriptors.
void hold_as_told(sim::SimPc& pc);

}  // namespace vorpelt::simhost
