// SPDX-License-Identifier: MIT
// The programming options (-p, -n, -m) on arbitrary file contents and lengths, into the
// simulated flash cartridges. Laid out as the file-input target: the first byte picks the
// command line, the second the length. Every programming starts with an erase, so these
// runs are the slow ones and have a target of their own.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "tests/fuzz/fuzz_support.h"

namespace {

const std::vector<std::vector<std::string>>& rows() {
    static const std::vector<std::vector<std::string>> table{
        {"--flash", "AM29F040", "--", "-p", "in.gb"},
        {"--flash", "AM29F016B", "--we", "wr", "--mapper", "mbc5", "--", "-n", "in.gb"},
        {"--flash", "AM29F016B", "--we", "wr", "--", "-p", "in.gb"},
        {"--nintendo-flash", "1", "--", "-n", "in.gb"},
        {"--nintendo-flash", "2", "--", "-p", "in.gb"},
        {"--flash", "AM29F080", "--", "-a", "in.gb", "-m", "in.gb", "in.gb"},
    };
    return table;
}

// Around the size checks: an image below 16 KB goes into bank 0 as far as it reaches (at
// least 2 KB), 16 KB is one bank. A programmed byte costs some sixty to a hundred port
// accesses, so a run is cut some six hundred to a thousand bytes in: far enough to meet
// what the first bytes do, and short enough that every length, each of them programmed,
// keeps the target at a few hundred runs a second.
const std::vector<std::size_t> LENGTHS{0, 0x150, 2048, 2049, 8193, 16385};
constexpr uint64_t PROGRAMMING_BUDGET = 60000;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    if (size < 2) return 0;
    vorpelt::fuzz::run_reading("in.gb", vorpelt::fuzz::sized(data + 2, size - 2, data[1], LENGTHS),
                               rows()[data[0] % rows().size()], PROGRAMMING_BUDGET);
    return 0;
}
