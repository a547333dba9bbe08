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

// Programming time grows with the file: the lengths stop at 64 KB.
const std::vector<std::size_t> LENGTHS{0, 0x150, 2048, 2049, 32768, 65537};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    if (size < 2) return 0;
    vorpelt::fuzz::run_reading("in.gb", vorpelt::fuzz::sized(data + 2, size - 2, data[1], LENGTHS),
                               rows()[data[0] % rows().size()]);
    return 0;
}
