// SPDX-License-Identifier: MIT
// vorpelt-sim's own option parser on arbitrary argument vectors: it must refuse with a
// message or produce options that the machine builders can rely on; the machine is then
// built from them (it may refuse with its own message, never crash). Lines naming a file
// outside the scratch folder are only parsed: a device such as /dev/zero never ends.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "programs/sim/sim_machine.h"
#include "programs/sim/sim_options.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

using vorpelt::fuzz::fail;

std::vector<std::string> split_raw(const uint8_t* data, std::size_t size) {
    std::vector<std::string> args{"vorpelt-sim", ""};
    for (std::size_t i = 0; i < size; ++i) {
        if (data[i] == 0) {
            args.emplace_back();
        } else {
            args.back().push_back(static_cast<char>(data[i]));
        }
    }
    return args;
}

void check_accepted(const vorpelt::simhost::SimOptions& options) {
    if (options.attach < 1 || options.attach > 4) fail("--attach out of range");
    if (options.deliverable == nullptr || options.program_args.empty() ||
        options.program_args[0] != "vorpelt-" + std::string(options.deliverable->name))
        fail("the program's name does not follow --interface");
    const int cartridges = (options.rom.empty() ? 0 : 1) + (options.module64.empty() ? 0 : 1) +
                           (options.flash_chip.empty() ? 0 : 1) +
                           (options.nintendo_flash != 0 ? 1 : 0) + (options.no_cart ? 1 : 0);
    if (cartridges > 1) fail("two cartridges accepted at once");
    if (options.erase_ms && options.flash_chip.empty()) fail("--erase-time without a --flash chip");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    const std::vector<std::string> args = split_raw(data, size);
    std::vector<const char*> argv;
    argv.reserve(args.size());
    for (const std::string& arg : args)
        argv.push_back(arg.c_str());

    vorpelt::simhost::SimOptions options;
    std::string error;
    if (!vorpelt::simhost::parse_sim_options(static_cast<int>(argv.size()), argv.data(), options,
                                             error)) {
        if (error.empty()) fail("a refused line gave no message");
        return 0;
    }
    check_accepted(options);
    for (const std::string& arg : args) {
        if (arg.find('/') != std::string::npos) return 0;
    }
    vorpelt::fuzz::reset_scratch();
    try {
        const vorpelt::simhost::SimMachine machine(options);
    } catch (const vorpelt::simhost::SimError& refused) {
        if (*refused.what() == '\0') fail("a refused machine gave no message");
    }
    return 0;
}
