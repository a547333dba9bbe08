// SPDX-License-Identifier: MIT
#include "tests/bench/floor_record.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <stdexcept>
#include <tuple>

#include "frontend/run_program.h"
#include "programs/sim/sim_machine.h"
#include "run/run_state.h"
#include "sim/carts/rom_image.h"
#include "tests/support/temp_dir.h"

namespace vorpelt::bench {
namespace {

// The program's part of a line, option and argument taken times times, the argument
// numbered from first on when first is not 0: an operation under a millisecond is
// repeated in one run until its floor is a millisecond of work, which a few microseconds
// either way no longer move.
std::vector<std::string> repeated(std::vector<std::string> line, const char* option,
                                  const char* argument, int times, int first = 0) {
    for (int i = 0; i < times; ++i) {
        line.emplace_back(option);
        line.emplace_back(first != 0 ? std::to_string(first + i) : argument);
    }
    return line;
}

}  // namespace

// clang-format off
const std::vector<Operation>& operations() {
    static const std::vector<Operation> table{
        {"save_rom_4mb_mbc5",        Files::ROM_4MB,    {"--rom", "big.gb", "--", "-s", "out"}, "out.gb"},
        {"verify_rom_4mb_mbc5",      Files::ROM_4MB,    {"--rom", "big.gb", "--", "-v", "big.gb"}},
        {"save_rom_4mb_lptb",        Files::ROM_4MB,    {"--interface", "lptb", "--rom", "big.gb", "--", "-s", "out"}, "out.gb"},
        {"save_rom_4mb_io48",        Files::ROM_4MB,    {"--interface", "io48", "--rom", "big.gb", "--", "-s", "out"}, "out.gb"},
        {"save_rom_4mb_io56",        Files::ROM_4MB,    {"--interface", "io56", "--rom", "big.gb", "--", "-s", "out"}, "out.gb"},
        {"save_rom_4mb_xc_epp",      Files::ROM_4MB,    {"--interface", "xc", "--rom", "big.gb", "--", "-s", "out"}, "out.gb"},
        {"save_rom_4mb_xc_spp",      Files::ROM_4MB,    {"--interface", "xc", "--xc-mode", "spp", "--rom", "big.gb", "--", "-s", "out"}, "out.gb"},
        {"sram_backup_128kb",        Files::RAM_128KB,  {"--rom", "ram.gb", "--", "-b", "out"}, "out.sav"},
        {"sram_restore_128kb",       Files::RAM_128KB,  {"--rom", "ram.gb", "--", "-r", "ram.sav"}},
        {"sram_compare_128kb",       Files::RAM_128KB,  {"--rom", "ram.gb", "--sram", "ram.sav", "--", "-f", "ram.sav"}},
        {"sram_fill_128kb",          Files::RAM_128KB,  {"--rom", "ram.gb", "--", "-o", "255"}},
        {"module64_save_2mb",        Files::MODULE_2MB, {"--module64", "module.gb", "--", "-c", "out"}, "out.gb"},
        // An analysis is 9 us of floor, a page 20 us.
        {"header_analysis_128_times", Files::NONE,      repeated({"--"}, "-a", "", 128)},
        {"page_dump_64_pages",       Files::NONE,       repeated({"--"}, "-d", nullptr, 64, 1)},
        {"flash_erase_am29f032b",    Files::NONE,       {"--flash", "AM29F032B", "--we", "wr", "--", "-e", "1"}},
        {"flash_program_am29f032b",  Files::ROM_4MB,    {"--flash", "AM29F032B", "--we", "wr", "--", "-e", "1", "-p", "big.gb"}, nullptr, 3},
        {"flash_program_am29f040",   Files::NONE,       {"--flash", "AM29F040", "--", "-p", "half.gb"}},
        {"nintendo1_program_4mb",    Files::ROM_4MB,    {"--nintendo-flash", "1", "--", "-n", "big.gb"}},
        {"nintendo2_program_4mb",    Files::ROM_4MB,    {"--nintendo-flash", "2", "--", "-p", "big.gb"}},
    };
    return table;
}
// clang-format on

void prepare(const std::string& folder, Files files, Size size) {
    const auto code = [size](uint8_t full, uint8_t counted) {
        return size == Size::FULL ? full : counted;
    };
    switch (files) {
        case Files::ROM_4MB:
            testing::write_bytes(
                folder + "/big.gb",
                sim::make_rom(
                    {.title = "FLOOR 4MB", .cart_type = 0x19, .rom_code = code(7, 3), .seed = 4}));
            break;
        case Files::RAM_128KB: {
            // MBC5 with 128 KB of battery RAM: the largest save there is.
            testing::write_bytes(folder + "/ram.gb", sim::make_rom({.title = "FLOOR RAM",
                                                                    .cart_type = 0x1B,
                                                                    .rom_code = 1,
                                                                    .ram_code = 4,
                                                                    .seed = 5}));
            std::vector<uint8_t> save(128 * 1024);
            for (std::size_t i = 0; i < save.size(); ++i)
                save[i] = static_cast<uint8_t>(i * 13 + 1);
            testing::write_bytes(folder + "/ram.sav", save);
            break;
        }
        case Files::MODULE_2MB:
            testing::write_bytes(
                folder + "/module.gb",
                sim::make_rom(
                    {.title = "FLOOR 64IN1", .cart_type = 0x01, .rom_code = 6, .seed = 6}));
            break;
        case Files::NONE:
            break;
    }
    // A 512 KB image for the 4-Mbit chip.
    testing::write_bytes(
        folder + "/half.gb",
        sim::make_rom(
            {.title = "FLOOR 512K", .cart_type = 0x01, .rom_code = code(4, 1), .seed = 8}));
}

std::vector<std::string> replay_line(const Operation& operation, const std::string& floor_file) {
    std::vector<std::string> line{floor_file, ".replay_seconds"};
    line.insert(line.end(), operation.args.begin(), operation.args.end());
    return line;
}

std::vector<std::string> idle_line(const Operation& operation) {
    std::vector<std::string> idle(operation.args.begin(),
                                  std::find(operation.args.begin(), operation.args.end(), "--"));
    idle.insert(idle.end(), {"--", "-w", "2000"});
    return idle;
}

namespace {

// The machine's Platform, with every port access counted on its way through and those
// that keep says kept in the floor, as indices into its list of distinct accesses. The
// floor replays each kept window over and over until it has made as many accesses as the
// run made in the window's stretch: a flash programming makes half a billion, too many to
// keep, and a window of any stretch is already its steady pattern.
class RecordingPlatform : public Platform {
  public:
    RecordingPlatform(Platform& inner, Floor& floor, Keep keep) : inner_(inner), floor_(floor) {
        floor_.keep = keep;
    }

    void port_out(uint16_t port, uint8_t value) override {
        note(true, port, value);
        inner_.port_out(port, value);
    }
    uint8_t port_in(uint16_t port) override {
        note(false, port, 0);
        return inner_.port_in(port);
    }
    uint16_t bios_word(uint16_t offset) override { return inner_.bios_word(offset); }
    void delay(uint32_t passes) override { inner_.delay(passes); }
    uint32_t millis() override { return inner_.millis(); }
    void wait_until(int64_t target) override { inner_.wait_until(target); }
    int read_key() override { return inner_.read_key(); }

  private:
    void note(bool write, uint16_t port, uint8_t value) {
        const uint64_t position = floor_.count++;
        if (position % floor_.keep.stretch >= floor_.keep.window) return;
        const auto key = std::make_tuple(write, port, value);
        auto found = index_.find(key);
        if (found == index_.end()) {
            if (floor_.kinds.size() > UINT16_MAX)
                throw std::runtime_error("too many distinct accesses");
            found = index_.emplace(key, static_cast<uint16_t>(floor_.kinds.size())).first;
            floor_.kinds.push_back({write, port, value});
        }
        floor_.sequence.push_back(found->second);
    }

    Platform& inner_;
    Floor& floor_;
    std::map<std::tuple<bool, uint16_t, uint8_t>, uint16_t> index_;
};

// Runs the operation in process, in folder, into floor: its accesses and its text.
Floor record_run(const simhost::SimOptions& options, const std::string& folder, Keep keep) {
    const InFolder in_folder(folder);
    simhost::SimMachine machine(options);
    Floor floor;
    RecordingPlatform recording(machine.pc(), floor, keep);
    char* text = nullptr;
    std::size_t length = 0;
    std::FILE* sink = open_memstream(&text, &length);
    if (sink == nullptr) throw std::runtime_error("cannot keep the program's text");
    Console console(sink);
    RunState run;
    std::unique_ptr<Bus> bus = simhost::build_bus(options, recording, console, run.wait_count);
    Context ctx{*bus, console, run, recording};
    std::vector<const char*> argv;
    argv.reserve(options.program_args.size());
    for (const std::string& arg : options.program_args)
        argv.push_back(arg.c_str());
    const int status = run_to_status(ctx, static_cast<int>(argv.size()), argv.data());
    const bool closed = std::fclose(sink) == 0;
    if (text != nullptr) floor.text.assign(text, length);
    std::free(text);
    if (status != 0)
        throw std::runtime_error("the recorded run ended with status " + std::to_string(status));
    if (!closed) throw std::runtime_error("cannot keep the program's text");
    return floor;
}

}  // namespace

Floor record(const Operation& operation, const std::string& folder) {
    const simhost::SimOptions options = parse_line(operation.args);
    const uint64_t total = record_run(options, folder, Keep{}).count;
    Floor floor = record_run(options, folder, Keep::spread(total));
    if (floor.count != total)
        throw std::runtime_error(
            "the operation made a different number of accesses when run again");
    // The replay takes every window but the last as keep.window long.
    const Keep& keep = floor.keep;
    if (floor.sequence.size() !=
        total / keep.stretch * keep.window + std::min(keep.window, total % keep.stretch))
        throw std::runtime_error("the kept windows are not as long as the replay takes them");
    if (operation.output != nullptr) {
        floor.output = operation.output;
        floor.bytes = testing::read_bytes(folder + "/" + operation.output);
    }
    return floor;
}

}  // namespace vorpelt::bench
