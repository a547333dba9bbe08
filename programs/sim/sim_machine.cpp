#include "programs/sim/sim_machine.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <utility>

#include "frontend/run_program.h"
#include "run/run_state.h"

namespace vorpelt::simhost {

std::vector<uint8_t> read_file(const std::string& name, std::size_t max_bytes) {
    std::ifstream in(name, std::ios::binary);
    if (!in) throw SimError("cannot read '" + name + "'");
    // A folder opens, and reading it then throws: it must end as a refused machine, not
    // as an exception nobody catches.
    try {
        std::vector<uint8_t> bytes;
        for (std::istreambuf_iterator<char> next(in), end; next != end && bytes.size() < max_bytes;
             ++next) {
            bytes.push_back(static_cast<uint8_t>(*next));
        }
        return bytes;
    } catch (const std::ios_base::failure&) {
        throw SimError("cannot read '" + name + "'");
    }
}

bool file_exists(const std::string& name) {
    return std::ifstream(name).good();
}

namespace {

// Loads memory from name when the file exists; a shorter file fills the start only, and
// of a longer one only what fits is read.
void load_memory(const std::string& name, std::vector<uint8_t>& memory) {
    if (name.empty() || !file_exists(name)) return;
    const std::vector<uint8_t> bytes = read_file(name, memory.size());
    std::copy_n(bytes.begin(), std::min(bytes.size(), memory.size()), memory.begin());
}

bool save_memory(const std::string& name, const std::vector<uint8_t>& memory) {
    std::FILE* file = std::fopen(name.c_str(), "wb");
    if (file == nullptr) return false;
    const bool written = std::fwrite(memory.data(), 1, memory.size(), file) == memory.size();
    return std::fclose(file) == 0 && written;
}

}  // namespace

SimMachine::SimMachine(SimOptions options) : options_(std::move(options)) {
    for (int n = 1; n <= 4; ++n)
        pc_.set_lpt(n, options_.lpt[static_cast<std::size_t>(n - 1)]);
    build_interface(options_, pc_, connector_, devices_);
    if (!options_.no_cart) {
        cartridge_ = build_flash_cartridge(options_, pc_.clock());
        memory_file_ = options_.flash_image;
        if (!cartridge_) {
            cartridge_ = build_rom_cartridge(options_, pc_.clock());
            memory_file_ = options_.sram;
        }
    }
    if (cartridge_ != nullptr && !memory_file_.empty()) {
        if (std::vector<uint8_t>* memory = cartridge_->persistent_memory()) {
            load_memory(memory_file_, *memory);
        }
    }
    connector_.insert(cartridge_.get());
    for (const Fault& fault : options_.faults) {
        if (fault.kind == FaultKind::PULL_AFTER)
            pc_.on_access_count(fault.arg, [this] { connector_.pull(); });
    }
}

SimMachine::~SimMachine() = default;

bool SimMachine::write_back(std::string& error) {
    if (cartridge_ == nullptr || memory_file_.empty()) return true;
    const std::vector<uint8_t>* memory = cartridge_->persistent_memory();
    if (memory == nullptr || memory->empty()) return true;
    if (!save_memory(memory_file_, *memory)) {
        error = "cannot write '" + memory_file_ + "'";
        return false;
    }
    return true;
}

int run_simulation(const SimOptions& options, std::FILE* out, std::FILE* err) {
    try {
        SimMachine machine(options);
        std::FILE* trace = nullptr;
        if (!options.trace.empty()) {
            trace = std::fopen(options.trace.c_str(), "w");
            if (trace == nullptr) throw SimError("cannot write '" + options.trace + "'");
            machine.pc().set_trace(trace);
        }
        if (options.keys) {
            machine.pc().queue_keys(*options.keys);
        } else {
            machine.pc().set_key_fallback([] { return std::getchar(); });
        }

        Console console(out);
        RunState run;
        std::unique_ptr<Bus> bus = machine.make_bus(console, run.wait_count);
        Context ctx{*bus, console, run, machine.pc()};
        std::vector<const char*> argv;
        for (const std::string& arg : options.program_args)
            argv.push_back(arg.c_str());
        int status = run_to_status(ctx, static_cast<int>(argv.size()), argv.data());

        std::string error;
        bool ok = machine.write_back(error);
        if (trace != nullptr && std::fclose(trace) != 0) {
            ok = false;
            error = "cannot write '" + options.trace + "'";
        }
        if (!ok) {
            std::fprintf(err, "vorpelt-sim: %s\n", error.c_str());
            status = 2;
        }
        if (options.hw_time) {
            std::fprintf(err, "vorpelt-sim: hardware time %.6f s\n",
                         static_cast<double>(machine.pc().clock().now_ns) / 1e9);
        }
        return status;
    } catch (const SimError& e) {
        std::fprintf(err, "vorpelt-sim: %s\n", e.what());
        return 2;
    }
}

}  // namespace vorpelt::simhost
