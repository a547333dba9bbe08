// SPDX-License-Identifier: MIT
// The cost of a run that does nothing but start up and end: the base line of the others.
#include "tests/bench/bench_support.h"

namespace vorpelt::bench {
namespace {

void BM_StartupOnly(benchmark::State& state) {
    measure(state, built("vorpelt-sim"), {"--", "-w", "2000"}, scratch_folder("startup"));
}
BENCHMARK(BM_StartupOnly)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vorpelt::bench
