// SPDX-License-Identifier: MIT
// Programming the largest flash cartridges: 4 MB into an own cartridge with an AM29F032B
// in the WR command set, and into a Nintendo type 2 cartridge.
#include <string>
#include <vector>

#include "sim/carts/rom_image.h"
#include "tests/bench/bench_support.h"

namespace vorpelt::bench {
namespace {

std::string folder_with_image(const std::string& name) {
    std::string folder = scratch_folder(name);
    testing::write_bytes(
        folder + "/img.gb",
        sim::make_rom({.title = "BENCH FLASH", .cart_type = 0x19, .rom_code = 7, .seed = 9}));
    return folder;
}

void BM_ProgramAm29F032BWr4Mb(benchmark::State& state) {
    const std::string folder = folder_with_image("flash_own");
    measure(state, built("vorpelt-sim"),
            {"--flash", "AM29F032B", "--we", "wr", "--", "-e", "1", "-p", "img"}, folder);
}
BENCHMARK(BM_ProgramAm29F032BWr4Mb)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_ProgramNintendoType2_4Mb(benchmark::State& state) {
    const std::string folder = folder_with_image("flash_nintendo");
    measure(state, built("vorpelt-sim"), {"--nintendo-flash", "2", "--", "-p", "img"}, folder);
}
BENCHMARK(BM_ProgramNintendoType2_4Mb)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vorpelt::bench
