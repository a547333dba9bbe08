// SPDX-License-Identifier: MIT
#include "tests/support/sim_run.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <stdexcept>

#include "programs/sim/sim_machine.h"
#include "programs/sim/sim_options.h"
#include "tests/support/memory_console.h"
#include "tests/support/temp_dir.h"

namespace vorpelt::testing {

const char* const USAGE_LPT =
    "\nVorpelt Version 3.32 from Ollenbeck\n"
    "\t-l\tSpecify the port to use (default is 1 = LPT1)\n"
    "\t-w\tSpecify the time to wait between accesses to the cartridge\n"
    "\t-t\tTest the cartridge reader\n"
    "\t-d\tDump 256 bytes to screen (default = 1)\n"
    "\t-a\tAnalyze cartridge or file header\n"
    "\t-e\tErase flash cartridge (0=4MBit,1=16/32MBit,2=Nintendo)\n"
    "\t-p\tProgram cartridge from file\n"
    "\t-n\tNew cartridge (MBC3/5) programming\n"
    "\t-m\tMulticartridge programming (file1 file2 file3)\n"
    "\t-s\tSave the cartridge into file\n"
    "\t-c\tCombined module 64in1 save into file\n"
    "\t-v\tVerify cartridge matches file\n"
    "\t-o\tOverwrite SRAM with byte (default = 0)\n"
    "\t-b\tBackup the SRAM into file\n"
    "\t-r\tRestore the SRAM from file\n"
    "\t-f\tFile compare with SRAM\n";

namespace {

// Changes the working folder for the length of one run.
class WorkingFolder {
  public:
    explicit WorkingFolder(const std::string& path) {
        if (path.empty()) return;
        char* current = getcwd(nullptr, 0);
        saved_ = current != nullptr ? current : ".";
        std::free(current);
        if (chdir(path.c_str()) != 0) throw std::runtime_error("chdir " + path);
    }
    ~WorkingFolder() {
        if (!saved_.empty() && chdir(saved_.c_str()) != 0) std::abort();
    }

  private:
    std::string saved_;
};

}  // namespace

SimRunResult run_sim(const std::vector<std::string>& args, bool capture_trace,
                     const std::string& cwd) {
    std::vector<const char*> argv{"vorpelt-sim"};
    for (const std::string& arg : args)
        argv.push_back(arg.c_str());

    SimRunResult result;
    simhost::SimOptions options;
    std::string error;
    if (!simhost::parse_sim_options(static_cast<int>(argv.size()), argv.data(), options, error)) {
        result.status = 2;
        result.err = error;
        return result;
    }
    TempDir scratch;
    if (capture_trace) options.trace = scratch.file("trace.txt");
    if (!options.keys) options.keys = "";  // never wait on the test's standard input

    MemoryConsole out;
    MemoryConsole err;
    {
        WorkingFolder folder(cwd);
        result.status = simhost::run_simulation(options, out.stream(), err.stream());
    }
    result.out = out.text();
    result.err = err.text();
    if (capture_trace) {
        const std::vector<uint8_t> bytes = read_bytes(options.trace);
        result.trace.assign(bytes.begin(), bytes.end());
    }
    return result;
}

}  // namespace vorpelt::testing
