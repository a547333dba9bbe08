// SPDX-License-Identifier: MIT
// Saving the largest ROM there is: a 4 MB MBC5 cartridge, 256 banks through the reader.
#include <string>
#include <vector>

#include "sim/carts/rom_image.h"
#include "tests/bench/bench_support.h"

namespace vorpelt::bench {
namespace {

void BM_SaveRom4MbMbc5(benchmark::State& state) {
    const std::string folder = scratch_folder("save_rom");
    const std::vector<uint8_t> rom =
        sim::make_rom({.title = "BENCH 4MB", .cart_type = 0x19, .rom_code = 7, .seed = 4});
    testing::write_bytes(folder + "/big.gb", rom);
    measure(state, built("vorpelt-sim"), {"--rom", "big.gb", "--", "-s", "out"}, folder);
}
BENCHMARK(BM_SaveRom4MbMbc5)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vorpelt::bench
