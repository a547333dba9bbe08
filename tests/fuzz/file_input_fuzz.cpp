// Header analysis and every option that reads a file, on arbitrary file contents and
// lengths, against the simulated machine. The first byte picks the command line, the
// second the file's length; the rest is the file. The file is only ever read, so it must
// come out of every run unchanged.
#include <algorithm>
#include <array>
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

const std::array<Row, 13>& rows() {
    static const std::array<Row, 13> table{{
        {"in.gb", {"--", "-a", "in.gb"}},
        {"in.gb", {"--rom", "in.gb", "--", "-a"}},
        {"in.gb", {"--rom", "in.gb", "--", "-s", "out"}},
        {"in.gb", {"--rom", "in.gb", "--", "-b", "out"}},
        {"in.gb", {"--", "-v", "in.gb"}},
        {"in.gb", {"--rom", "in.gb", "--", "-v", "in.gb"}},
        {"in.gb", {"--flash", "AM29F040", "--", "-p", "in.gb"}},
        {"in.gb", {"--flash", "AM29F016B", "--mapper", "mbc5", "--", "-n", "in.gb"}},
        {"in.gb", {"--nintendo-flash", "1", "--", "-n", "in.gb"}},
        {"in.gb", {"--nintendo-flash", "2", "--", "-p", "in.gb"}},
        {"in.gb", {"--flash", "AM29F080", "--", "-a", "in.gb", "-m", "in.gb", "in.gb"}},
        {"in.sav", {"--", "-r", "in.sav"}},
        {"in.sav", {"--", "-f", "in.sav"}},
    }};
    return table;
}

// Lengths around the size-code steps and the header's end; the contents repeat to fill.
constexpr std::array<std::size_t, 8> LENGTHS{0, 0x14F, 0x150, 2048, 2049, 32768, 65537, 262145};

std::vector<uint8_t> contents(const uint8_t* data, std::size_t size, uint8_t length_pick) {
    std::vector<uint8_t> bytes(data, data + size);
    const std::size_t length = LENGTHS[length_pick % LENGTHS.size()];
    if (length == 0 || bytes.empty()) return bytes;
    std::vector<uint8_t> sized(length);
    for (std::size_t i = 0; i < length; ++i)
        sized[i] = bytes[i % bytes.size()];
    return sized;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    using namespace vorpelt::fuzz;
    if (size < 2) return 0;
    const Row& row = rows()[data[0] % rows().size()];
    const std::vector<uint8_t> file = contents(data + 2, size - 2, data[1]);

    reset_scratch();
    write_file(row.file, file);
    const int status = run_sim(row.args);
    if (status < 0 || status > 2) fail("exit status " + std::to_string(status));
    if (read_file(row.file) != file) fail("the input file was changed");
    const std::vector<std::string> names = scratch_names();
    if (std::any_of(names.begin(), names.end(),
                    [](const std::string& name) { return name.rfind(".vorpelt-", 0) == 0; }))
        fail("a temporary file was left behind");
    return 0;
}
