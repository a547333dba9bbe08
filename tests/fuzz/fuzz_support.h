// SPDX-License-Identifier: MIT
// What the fuzz targets share: a scratch folder that is the working folder of the whole
// fuzzing process, and an in-process run of vorpelt-sim whose text goes nowhere.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace vorpelt::fuzz {

// Makes a fresh scratch folder the working folder on the first call and empties it on
// every call, so that what one input wrote never changes what the next one does.
void reset_scratch();

// The names in the scratch folder, for the checks after a run.
std::vector<std::string> scratch_names();

// Splits bytes at each NUL into at most max_args arguments. A '/' becomes '_', so that
// no argument can name a file outside the scratch folder.
std::vector<std::string> split_args(const uint8_t* data, std::size_t size, std::size_t max_args);

// Port accesses after which a run is cut: enough for a save or verify of 64 KB to end.
constexpr uint64_t WALK_BUDGET = 700000;

// Runs vorpelt-sim as its command line would (args without its own name), in process,
// with no key ever waited for, on a machine whose clock runs a thousand times coarser,
// and cut after a budget of port accesses. Returns its
// exit status, 2 when its own options are bad.
int run_sim(const std::vector<std::string>& args, uint64_t access_budget = WALK_BUDGET);

// Ends the process with a libFuzzer-visible crash and a line saying which rule broke.
[[noreturn]] void fail(const std::string& why);

// Runs one command line that only reads the file (which holds bytes) and checks what
// must hold after any such run: a known exit status, the file unchanged, and no
// temporary file of an output left behind.
void run_reading(const std::string& file, const std::vector<uint8_t>& bytes,
                 const std::vector<std::string>& args, uint64_t access_budget = WALK_BUDGET);

// The file for one input: data as it is, or repeated or cut to one of the lengths
// (picked by pick; a length of 0 keeps data as it is).
std::vector<uint8_t> sized(const uint8_t* data, std::size_t size, uint8_t pick,
                           const std::vector<std::size_t>& lengths);

// Writes bytes to a file in the scratch folder; any failure is a harness fault.
void write_file(const std::string& name, const std::vector<uint8_t>& bytes);
std::vector<uint8_t> read_file(const std::string& name);

}  // namespace vorpelt::fuzz
