// SPDX-License-Identifier: MIT
// Saving a 4 MB MBC5 cartridge through each interface in turn, in one run, so that every
// deliverable's figure can be set against the first-wiring reader's.
#include <string>
#include <vector>

#include "sim/carts/rom_image.h"
#include "tests/bench/bench_support.h"

namespace vorpelt::bench {
namespace {

void BM_SaveRom4MbMbc5On(benchmark::State& state, const char* scratch,
                         const std::vector<std::string>& interface) {
    const std::string folder = scratch_folder(scratch);
    const std::vector<uint8_t> rom =
        sim::make_rom({.title = "BENCH 4MB", .cart_type = 0x19, .rom_code = 7, .seed = 4});
    testing::write_bytes(folder + "/big.gb", rom);
    std::vector<std::string> args{"--interface"};
    args.insert(args.end(), interface.begin(), interface.end());
    for (const char* arg : {"--rom", "big.gb", "--", "-s", "out"})
        args.emplace_back(arg);
    measure(state, built("vorpelt-sim"), args, folder);
}

using Args = std::vector<std::string>;
BENCHMARK_CAPTURE(BM_SaveRom4MbMbc5On, lpt, "interfaces_lpt", Args{"lpt"})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SaveRom4MbMbc5On, lptb, "interfaces_lptb", Args{"lptb"})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SaveRom4MbMbc5On, io48, "interfaces_io48", Args{"io48"})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SaveRom4MbMbc5On, io56, "interfaces_io56", Args{"io56"})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SaveRom4MbMbc5On, xc_epp, "interfaces_xc_epp", Args{"xc", "--xc-mode", "epp"})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
// Not a deliverable of its own: the same program on a port without EPP.
BENCHMARK_CAPTURE(BM_SaveRom4MbMbc5On, xc_spp, "interfaces_xc_spp", Args{"xc", "--xc-mode", "spp"})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vorpelt::bench
