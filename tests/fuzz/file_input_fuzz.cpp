// SPDX-License-Identifier: MIT
// Header analysis and every option that reads a file without writing a chip, on
// arbitrary file contents and lengths, against the simulated machine. The first byte
// picks the command line, the second the file's length; the rest is the file, which
// must come out of every run unchanged. A file given as --rom becomes the cartridge, so
// its header also leads the save and backup walks.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "tests/fuzz/fuzz_support.h"

namespace {

struct Row {
    const char* file;
    std::vector<std::string> args;
};

const std::vector<Row>& rows() {
    static const std::vector<Row> table{
        {"in.gb", {"--", "-a", "in.gb"}},
        {"in.gb", {"--rom", "in.gb", "--", "-a"}},
        {"in.gb", {"--rom", "in.gb", "--", "-s", "out"}},
        {"in.gb", {"--rom", "in.gb", "--", "-b", "out"}},
        {"in.gb", {"--", "-v", "in.gb"}},
        {"in.gb", {"--rom", "in.gb", "--", "-v", "in.gb"}},
        {"in.sav", {"--", "-r", "in.sav"}},
        {"in.sav", {"--", "-f", "in.sav"}},
        {"in.sav", {"--rom", "in.sav", "--mapper", "mbc2", "--", "-a", "-r", "in.sav"}},
    };
    return table;
}

// Around the size-code steps and the header's end; the contents repeat to fill.
const std::vector<std::size_t> LENGTHS{0, 0x14F, 0x150, 2048, 2049, 32768, 65537, 262145};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    if (size < 2) return 0;
    const Row& row = rows()[data[0] % rows().size()];
    vorpelt::fuzz::run_reading(row.file, vorpelt::fuzz::sized(data + 2, size - 2, data[1], LENGTHS),
                               row.args);
    return 0;
}
