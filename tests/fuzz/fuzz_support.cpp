// SPDX-License-Identifier: MIT
#include "tests/fuzz/fuzz_support.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "programs/sim/sim_machine.h"
#include "programs/sim/sim_options.h"

namespace vorpelt::fuzz {
namespace {

namespace fs = std::filesystem;

// Removes the scratch folder when the fuzzer ends normally.
struct ScratchFolder {
    std::string path;
    ScratchFolder() {
        std::string pattern = fs::temp_directory_path().string() + "/vorpelt-fuzz-XXXXXX";
        if (mkdtemp(pattern.data()) == nullptr) fail("cannot make the scratch folder");
        path = pattern;
        if (chdir(path.c_str()) != 0) fail("cannot enter the scratch folder");
    }
    ~ScratchFolder() {
        std::error_code ignored;
        fs::remove_all(path, ignored);
    }
};

const ScratchFolder& scratch() {
    static const ScratchFolder folder;
    return folder;
}

std::FILE* null_stream() {
    static std::FILE* const stream = std::fopen("/dev/null", "w");
    if (stream == nullptr) fail("cannot open /dev/null");
    return stream;
}

}  // namespace

void fail(const std::string& why) {
    std::fprintf(stderr, "fuzz check failed: %s\n", why.c_str());
    std::abort();
}

void reset_scratch() {
    const std::string& path = scratch().path;
    if (fs::current_path() != path) fail("the working folder moved away from the scratch folder");
    for (const auto& entry : fs::directory_iterator(path)) {
        fs::permissions(entry.path(), fs::perms::owner_all, fs::perm_options::add);
        fs::remove_all(entry.path());
    }
}

std::vector<std::string> scratch_names() {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(scratch().path))
        names.push_back(entry.path().filename().string());
    return names;
}

std::vector<std::string> split_args(const uint8_t* data, std::size_t size, std::size_t max_args) {
    std::vector<std::string> args;
    if (size == 0) return args;
    args.emplace_back();
    for (std::size_t i = 0; i < size; ++i) {
        if (data[i] == 0) {
            if (args.size() == max_args) break;
            args.emplace_back();
        } else {
            args.back().push_back(data[i] == '/' ? '_' : static_cast<char>(data[i]));
        }
    }
    return args;
}

int run_sim(const std::vector<std::string>& args, uint64_t access_budget) {
    std::vector<const char*> argv{"vorpelt-sim"};
    for (const std::string& arg : args)
        argv.push_back(arg.c_str());
    simhost::SimOptions options;
    std::string error;
    if (!simhost::parse_sim_options(static_cast<int>(argv.size()), argv.data(), options, error))
        return 2;
    if (!options.keys) options.keys = "";
    // A millisecond per I/O cycle and per look at the clock: the start-up second, a chip
    // erase and the program's bounds then pass in thousands of cycles instead of millions.
    // The program is the same; only its waits take fewer polls. A run that goes on past
    // the budget (a 2 MB module save, a long walk) is cut as an interrupted run would be:
    // what it did up to there is what there is to find.
    options.timing = {.io_cycle_ns = 1000000, .delay_pass_ns = 1, .clock_read_ns = 1000000};
    options.access_budget = access_budget;
    // The images tried stay far below 1 MB; building a 4 MB chip for each was a good
    // part of a programming run.
    options.flash_bytes_cap = 1024 * 1024;
    return simhost::run_simulation(options, null_stream(), null_stream());
}

void run_reading(const std::string& file, const std::vector<uint8_t>& bytes,
                 const std::vector<std::string>& args, uint64_t access_budget) {
    reset_scratch();
    write_file(file, bytes);
    const int status = run_sim(args, access_budget);
    if (status < 0 || status > 2) fail("exit status " + std::to_string(status));
    if (read_file(file) != bytes) fail("the input file was changed");
    for (const std::string& name : scratch_names()) {
        if (name.rfind(".vorpelt-", 0) == 0) fail("a temporary file was left behind");
    }
}

std::vector<uint8_t> sized(const uint8_t* data, std::size_t size, uint8_t pick,
                           const std::vector<std::size_t>& lengths) {
    std::vector<uint8_t> bytes(data, data + size);
    const std::size_t length = lengths[pick % lengths.size()];
    if (length == 0 || bytes.empty()) return bytes;
    // The repeats are made by doubling what is already there: copied one input at a
    // time, a short input filling a long file was a good part of every run.
    std::vector<uint8_t> result(length);
    std::size_t filled = std::min(bytes.size(), length);
    std::copy_n(bytes.begin(), filled, result.begin());
    while (filled < length) {
        const std::size_t more = std::min(filled, length - filled);
        std::copy_n(result.begin(), more, result.begin() + static_cast<std::ptrdiff_t>(filled));
        filled += more;
    }
    return result;
}

void write_file(const std::string& name, const std::vector<uint8_t>& bytes) {
    std::FILE* file = std::fopen(name.c_str(), "wb");
    if (file == nullptr) fail("cannot create " + name);
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    if (std::fclose(file) != 0 || !written) fail("cannot write " + name);
}

// In one read of the file's length: byte-wise reading, instrumented, was a fifth of a run.
std::vector<uint8_t> read_file(const std::string& name) {
    std::error_code error;
    const auto length = fs::file_size(name, error);
    if (error) fail("cannot read " + name);
    std::vector<uint8_t> bytes(static_cast<std::size_t>(length));
    std::FILE* file = std::fopen(name.c_str(), "rb");
    if (file == nullptr) fail("cannot read " + name);
    const bool whole =
        std::fread(bytes.data(), 1, bytes.size(), file) == bytes.size() && std::fgetc(file) == EOF;
    std::fclose(file);
    if (!whole) fail("cannot read " + name);
    return bytes;
}

}  // namespace vorpelt::fuzz
