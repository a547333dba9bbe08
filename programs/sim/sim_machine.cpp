// SPDX-License-Identifier: MIT
#include "programs/sim/sim_machine.h"

#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <utility>

#include "console/key_input.h"
#include "console/program_end.h"
#include "console/progress_channel.h"
#include "frontend/run_program.h"
#include "programs/sim/run_output.h"
#include "programs/sim/sim_hold.h"
#include "run/image_file.h"
#include "run/run_state.h"
#include "sim/chips/flash_chip.h"

namespace vorpelt::simhost {

std::vector<uint8_t> read_file(const std::string& name, std::size_t limit, const char* option) {
    std::ifstream in(name, std::ios::binary);
    if (!in) throw SimError("cannot read '" + name + "'");
    // A device that never ends (/dev/zero) or a file too large for the option is refused
    // once it has given more than the option can use, never read without end.
    std::vector<uint8_t> bytes;
    std::vector<char> chunk(64 * 1024);
    // A folder opens, and reading it then fails: it must end as a refused machine.
    try {
        while (in.read(chunk.data(), static_cast<std::streamsize>(chunk.size())) ||
               in.gcount() > 0) {
            bytes.insert(bytes.end(), chunk.begin(), chunk.begin() + in.gcount());
            if (bytes.size() > limit) {
                throw SimError("'" + name + "' is larger than the " + std::to_string(limit) +
                               " bytes that " + option + " can use");
            }
        }
    } catch (const std::ios_base::failure&) {
        throw SimError("cannot read '" + name + "'");
    }
    if (in.bad()) throw SimError("cannot read '" + name + "'");
    return bytes;
}

bool file_exists(const std::string& name) {
    return std::ifstream(name).good();
}

namespace {

// Loads memory from name when the file exists; a shorter file fills the start only.
void load_memory(const std::string& name, std::size_t limit, const char* option,
                 std::vector<uint8_t>& memory) {
    if (name.empty() || !file_exists(name)) return;
    const std::vector<uint8_t> bytes = read_file(name, limit, option);
    std::copy_n(bytes.begin(), std::min(bytes.size(), memory.size()), memory.begin());
}

// Through the programs' own rule for saved files, so that a failed or cut write never
// leaves half a save where the whole one was. Empty when saved, else the message.
std::string save_memory(const std::string& name, const std::vector<uint8_t>& memory) {
    std::string refused = "cannot write '" + name + "'";
    ImageFile image;
    std::FILE* file = image.open(name);
    if (file == nullptr) return refused;
    if (std::fwrite(memory.data(), 1, memory.size(), file) != memory.size()) return refused;
    const SaveOutcome outcome = image.commit();
    if (outcome.saved()) return "";
    if (outcome.state == SaveOutcome::State::KEPT_ASIDE)
        return refused + ": its old contents are in '" + outcome.aside + "'";
    return refused;
}

}  // namespace

SimMachine::SimMachine(SimOptions options) : options_(std::move(options)), pc_(options_.timing) {
    for (int n = 1; n <= 4; ++n)
        pc_.set_lpt(n, options_.lpt[static_cast<std::size_t>(n - 1)]);
    build_interface(options_, pc_, connector_, devices_);
    const char* memory_option = "--flash-image";
    std::size_t memory_limit = FLASH_FILE_LIMIT;
    if (!options_.no_cart) {
        cartridge_ = build_flash_cartridge(options_, pc_.clock());
        memory_file_ = options_.flash_image;
        if (!cartridge_) {
            cartridge_ = build_rom_cartridge(options_, pc_.clock());
            memory_file_ = options_.sram;
            memory_option = "--sram";
            memory_limit = SRAM_FILE_LIMIT;
        }
    }
    if (cartridge_ != nullptr && !memory_file_.empty()) {
        if (std::vector<uint8_t>* memory = cartridge_->persistent_memory()) {
            load_memory(memory_file_, memory_limit, memory_option, *memory);
            loaded_memory_ = *memory;
        }
    }
    connector_.insert(cartridge_.get());
    for (const Fault& fault : options_.faults) {
        if (fault.kind == FaultKind::PULL_AFTER)
            pc_.on_access_count(fault.arg, [this] { connector_.pull(); });
    }
}

SimMachine::~SimMachine() = default;

void SimMachine::record_waveform(std::FILE* out, sim::WaveWindow window) {
    wave_ = std::make_unique<sim::Waveform>(out, pc_.clock(), window, pc_.timing().io_cycle_ns);
    pc_.attach_waveform(*wave_);
    connector_.attach_waveform(*wave_);
    wave_->start();
}

bool SimMachine::write_back(std::string& error) {
    if (cartridge_ == nullptr || memory_file_.empty()) return true;
    cartridge_->power_down();
    const std::vector<uint8_t>* memory = cartridge_->persistent_memory();
    // Unchanged memory leaves its file alone: a run that only read the cartridge must not
    // rewrite (or, under a file-size limit, cut) the save it came from.
    if (memory == nullptr || memory->empty() || *memory == loaded_memory_) return true;
    error = save_memory(memory_file_, *memory);
    return error.empty();
}

namespace {

// Beside the dump, what GTKWave needs to show it: F.gtkw for --vcd F.
std::string view_file(const SimOptions& options) {
    return options.vcd.empty() ? "" : options.vcd + ".gtkw";
}

bool same_file(const std::string& a, const std::string& b) {
    if (a.empty() || b.empty()) return false;
    struct stat first {};
    struct stat second {};
    if (stat(a.c_str(), &first) != 0 || stat(b.c_str(), &second) != 0) return a == b;
    return first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

// A trace or waveform written over the run's own memory file would replace the save with
// it: refused before that file is read, by what the names lead to (links included).
void refuse_output_over_memory(const SimOptions& options) {
    const std::string view = view_file(options);
    const std::pair<const char*, const std::string*> outputs[] = {
        {"--trace", &options.trace}, {"--vcd", &options.vcd}, {"--vcd", &view}};
    const std::pair<const char*, const std::string*> memories[] = {
        {"--sram", &options.sram}, {"--flash-image", &options.flash_image}};
    for (const auto& [output, output_name] : outputs) {
        for (const auto& [memory, memory_name] : memories) {
            if (same_file(*output_name, *memory_name)) {
                throw SimError(std::string(output) + " '" + *output_name + "' is the file of " +
                               memory + ": choose another");
            }
        }
    }
}

}  // namespace

namespace {

int simulate(const SimOptions& options, std::FILE* out, std::FILE* err, ProgressChannel* progress) {
    try {
        refuse_output_over_memory(options);
        SimMachine machine(options);
        RunOutput trace(options.trace);
        if (trace.file() != nullptr) machine.pc().set_trace(trace.file());
        RunOutput vcd(options.vcd);
        // The save file names the dump and itself by their full paths.
        RunOutput view(view_file(options));
        if (vcd.file() != nullptr) {
            machine.record_waveform(vcd.file(),
                                    {options.vcd_from, options.vcd_count, options.vcd_lines_only});
            machine.write_waveform_view(view.file(), std::filesystem::absolute(options.vcd),
                                        std::filesystem::absolute(view_file(options)));
        }
        if (options.access_budget != 0) {
            machine.pc().on_access_count(options.access_budget, [] { throw ProgramEnd{1}; });
        }
        hold_as_told(machine.pc());
        if (options.keys) {
            machine.pc().queue_keys(*options.keys);
        } else {
            machine.pc().set_key_fallback([] { return read_key_without_echo(); });
        }

        Console console(out);
        console.attach_progress(progress);
        RunState run;
        std::unique_ptr<Bus> bus = machine.make_bus(console, run.wait_count);
        Context ctx{*bus, console, run, machine.pc()};
        std::vector<const char*> argv;
        argv.reserve(options.program_args.size());
        for (const std::string& arg : options.program_args)
            argv.push_back(arg.c_str());
        int status = 2;
        try {
            status = run_to_status(ctx, static_cast<int>(argv.size()), argv.data());
        } catch (const sim::UnmodelledCommand& e) {
            // What the program printed so far stands before the reason the run ended.
            console.flush();
            std::fprintf(err, "vorpelt-sim: %s\n", e.what());
            if (progress != nullptr) progress->result(false, e.what(), true);
        }

        std::string error;
        bool ok = machine.write_back(error);
        if (!machine.finish_waveform()) {
            ok = false;
            error = "cannot write '" + options.vcd + "'";
        }
        ok = trace.close(error) && ok;
        ok = vcd.close(error) && ok;
        ok = view.close(error) && ok;
        if (!ok) {
            std::fprintf(err, "vorpelt-sim: %s\n", error.c_str());
            status = 2;
        } else if (!options.vcd.empty()) {
            std::error_code unknown;
            const std::uintmax_t bytes = std::filesystem::file_size(options.vcd, unknown);
            if (!unknown) std::fputs(large_dump_note(options.vcd, bytes).c_str(), err);
        }
        if (options.hw_time) {
            std::fprintf(err, "vorpelt-sim: hardware time %.6f s\n",
                         static_cast<double>(machine.pc().clock().now_ns) / 1e9);
        }
        return status;
    } catch (const SimError& e) {
        std::fprintf(err, "vorpelt-sim: %s\n", e.what());
        if (progress != nullptr) progress->result(false, e.what(), true);
        return 2;
    }
}

}  // namespace

std::string large_dump_note(const std::string& name, std::uintmax_t bytes) {
    constexpr std::uintmax_t MB = 1000 * 1000;
    if (bytes <= 100 * MB) return "";
    return "vorpelt-sim: the dump '" + name + "' is " + std::to_string((bytes + MB / 2) / MB) +
           " MB: for PulseView or sigrok-cli, cut a window of it with --vcd-from N --vcd-count N\n";
}

int run_simulation(const SimOptions& options, std::FILE* out, std::FILE* err,
                   ProgressChannel* progress) {
    if (progress != nullptr) {
        const std::string interface(options.deliverable->name);
        progress->start("vorpelt-" + interface, interface, true);
    }
    const int status = simulate(options, out, err, progress);
    if (progress != nullptr) progress->end(status);
    return status;
}

}  // namespace vorpelt::simhost
