#include "programs/sim/sim_machine.h"

#include <cstdio>
#include <fstream>
#include <iterator>

#include "bus/lpt/lpt_backend.h"
#include "frontend/program.h"
#include "frontend/run_state.h"
#include "sim/carts/cart_factory.h"
#include "sim/carts/rom_image.h"
#include "sim/interfaces/reader_a.h"

namespace vorpelt::simhost {
namespace {

std::vector<uint8_t> read_file(const std::string& name) {
    std::ifstream in(name, std::ios::binary);
    if (!in) throw SimError("cannot read '" + name + "'");
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

bool file_exists(const std::string& name) { return std::ifstream(name).good(); }

// Loads memory from name when the file exists; a shorter file fills the start only.
void load_memory(const std::string& name, std::vector<uint8_t>& memory) {
    if (name.empty() || !file_exists(name)) return;
    const std::vector<uint8_t> bytes = read_file(name);
    std::copy_n(bytes.begin(), std::min(bytes.size(), memory.size()), memory.begin());
}

bool save_memory(const std::string& name, const std::vector<uint8_t>& memory) {
    std::FILE* file = std::fopen(name.c_str(), "wb");
    if (file == nullptr) return false;
    const bool written = std::fwrite(memory.data(), 1, memory.size(), file) == memory.size();
    return std::fclose(file) == 0 && written;
}

}  // namespace

SimMachine::SimMachine(const SimOptions& options) : options_(options) {
    for (int n = 1; n <= 4; ++n) pc_.set_lpt(n, options_.lpt[static_cast<std::size_t>(n - 1)]);
    build_interface();
    build_cartridge();
    connector_.insert(cartridge_.get());
    for (const Fault& fault : options_.faults) {
        if (fault.kind == "pull-after") pc_.on_access_count(fault.arg, [this] { connector_.pull(); });
    }
}

SimMachine::~SimMachine() = default;

void SimMachine::build_interface() {
    const uint16_t base = options_.lpt[static_cast<std::size_t>(options_.attach - 1)];
    if (options_.interface == "lpt") {
        if (base == 0) return;  // hung on a port the machine does not have
        devices_.push_back(std::make_unique<sim::ReaderA>(base, connector_));
        pc_.claim(base, static_cast<uint16_t>(base + 2), *devices_.back());
        return;
    }
    throw SimError("interface '" + options_.interface + "' is not simulated in this build");
}

void SimMachine::build_cartridge() {
    if (options_.no_cart) return;
    if (!options_.module64.empty() || !options_.flash_chip.empty() ||
        options_.nintendo_flash != 0) {
        throw SimError("this cartridge is not simulated in this build");
    }
    std::vector<uint8_t> rom = options_.rom.empty() ? sim::demo_rom() : read_file(options_.rom);
    if (rom.empty()) throw SimError("ROM file '" + options_.rom + "' is empty");
    cartridge_ = sim::make_rom_cartridge(std::move(rom), options_.mapper, pc_.clock());
    if (!cartridge_) throw SimError("mapper '" + options_.mapper + "' is not simulated in this build");
    if (std::vector<uint8_t>* memory = cartridge_->persistent_memory()) {
        load_memory(options_.sram, *memory);
    }
}

std::unique_ptr<Bus> SimMachine::make_bus(Console& console, const int16_t& wait_count) {
    if (options_.interface == "lpt") return std::make_unique<LptBackend>(pc_, console, wait_count);
    throw SimError("interface '" + options_.interface + "' is not simulated in this build");
}

bool SimMachine::write_back(std::string& error) {
    if (cartridge_ == nullptr || options_.sram.empty()) return true;
    const std::vector<uint8_t>* memory = cartridge_->persistent_memory();
    if (memory == nullptr || memory->empty()) return true;
    if (!save_memory(options_.sram, *memory)) {
        error = "cannot write '" + options_.sram + "'";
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
        for (const std::string& arg : options.program_args) argv.push_back(arg.c_str());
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
