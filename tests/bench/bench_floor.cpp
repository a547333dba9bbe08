// SPDX-License-Identifier: MIT
// The floor of each operation: the very port accesses the operation makes, issued into
// a fresh simulated machine (same interface, same cartridge) by a bare loop, the text it
// prints put out, and the file it writes (if any) put on the disk as any program that
// keeps a file safe must. No program can be faster than that on the simulator, so each
// operation's wall time is reported as a ratio to it. The accesses are recorded in
// process, from runs of the real program; the operation is then timed as vorpelt-sim
// runs it, in this process and as a child.
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>

#include "frontend/run_program.h"
#include "programs/sim/sim_machine.h"
#include "programs/sim/sim_options.h"
#include "run/run_state.h"
#include "sim/carts/rom_image.h"
#include "tests/bench/bench_support.h"

namespace vorpelt::bench {
namespace {

enum class Files { NONE, ROM_4MB, RAM_128KB, MODULE_2MB };

struct Operation {
    const char* name;
    Files files;
    std::vector<std::string> args;  // vorpelt-sim's line: simulator options, "--", program's
    const char* output = nullptr;   // the file the program writes, in the scratch folder
    // Runs for an operation longer than the five seconds below, which would get only one
    // run, and so a best of one; 0 for as many as fill the five seconds.
    int runs = 0;
};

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
        {"header_analysis",          Files::NONE,       {"--", "-a"}},
        {"page_dump",                Files::NONE,       {"--", "-d", "1"}},
        // Sixteen pages in one run: a single page is 2,400 accesses, 20 us, which a few
        // microseconds either way move by a tenth or more.
        {"page_dump_16_pages",       Files::NONE,       {"--", "-d", "1", "-d", "2", "-d", "3", "-d", "4", "-d", "5", "-d", "6", "-d", "7", "-d", "8",
                                                       "-d", "9", "-d", "10", "-d", "11", "-d", "12", "-d", "13", "-d", "14", "-d", "15", "-d", "16"}},
        {"flash_erase_am29f032b",    Files::NONE,       {"--flash", "AM29F032B", "--we", "wr", "--", "-e", "1"}},
        {"flash_program_am29f032b",  Files::ROM_4MB,    {"--flash", "AM29F032B", "--we", "wr", "--", "-e", "1", "-p", "big.gb"}, nullptr, 3},
        {"flash_program_am29f040",   Files::NONE,       {"--flash", "AM29F040", "--", "-p", "half.gb"}},
        {"nintendo1_program_4mb",    Files::ROM_4MB,    {"--nintendo-flash", "1", "--", "-n", "big.gb"}},
        {"nintendo2_program_4mb",    Files::ROM_4MB,    {"--nintendo-flash", "2", "--", "-p", "big.gb"}},
    };
    return table;
}
// clang-format on

void prepare(const std::string& folder, Files files) {
    switch (files) {
        case Files::ROM_4MB:
            testing::write_bytes(
                folder + "/big.gb",
                sim::make_rom({.title = "FLOOR 4MB", .cart_type = 0x19, .rom_code = 7, .seed = 4}));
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
        sim::make_rom({.title = "FLOOR 512K", .cart_type = 0x01, .rom_code = 4, .seed = 8}));
}

// Which of a run's port accesses are kept: the first `window` of every `stretch`. A run
// too long to keep whole is cut into WINDOWS stretches and the start of each is kept, so
// that a flash programming, whose first millions of accesses are only the erase's polls,
// is replayed with its programming too, in the proportions the run made them.
struct Keep {
    uint64_t stretch = 1;
    uint64_t window = 0;  // 0: keep none, only count

    static constexpr std::size_t RECORDED = std::size_t{8} << 20;
    static constexpr uint64_t WINDOWS = 64;

    // What to keep of a run of total accesses.
    static Keep spread(uint64_t total) {
        if (total <= RECORDED) return {std::max<uint64_t>(total, 1), total};
        return {(total + WINDOWS - 1) / WINDOWS, RECORDED / WINDOWS};
    }
};

// The machine's Platform, with every port access counted on its way through and those
// that keep says kept, as indices into the list of distinct (direction, port, value)
// triples. The floor replays each kept window over and over until it has made as many
// accesses as the run made in the window's stretch: a flash programming makes half a
// billion, too many to keep, and a window of any stretch is already its steady pattern.
class RecordingPlatform : public Platform {
  public:
    RecordingPlatform(Platform& inner, Keep keep) : inner_(inner), keep_(keep) {}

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
    int read_key() override { return inner_.read_key(); }

    struct Access {
        bool write;
        uint16_t port;
        uint8_t value;
    };
    const std::vector<Access>& kinds() const { return kinds_; }
    // The kept windows one after another, each keep().window long but the last.
    const std::vector<uint16_t>& sequence() const { return sequence_; }
    uint64_t count() const { return count_; }
    const Keep& keep() const { return keep_; }

  private:
    void note(bool write, uint16_t port, uint8_t value) {
        const uint64_t position = count_++;
        if (position % keep_.stretch >= keep_.window) return;
        const auto key = std::make_tuple(write, port, value);
        auto found = index_.find(key);
        if (found == index_.end()) {
            if (kinds_.size() > UINT16_MAX) throw std::runtime_error("too many distinct accesses");
            found = index_.emplace(key, static_cast<uint16_t>(kinds_.size())).first;
            kinds_.push_back({write, port, value});
        }
        sequence_.push_back(found->second);
    }

    Platform& inner_;
    Keep keep_;
    std::map<std::tuple<bool, uint16_t, uint8_t>, uint16_t> index_;
    std::vector<Access> kinds_;
    std::vector<uint16_t> sequence_;
    uint64_t count_ = 0;
};

// The working folder for as long as it lives: the machine's files and the program's are
// named relative to the operation's scratch folder.
class InFolder {
  public:
    explicit InFolder(const std::string& folder) : saved_(std::filesystem::current_path()) {
        std::filesystem::current_path(folder);
    }
    ~InFolder() { std::filesystem::current_path(saved_); }
    InFolder(const InFolder&) = delete;
    InFolder& operator=(const InFolder&) = delete;

  private:
    std::filesystem::path saved_;
};

simhost::SimOptions parse(const std::vector<std::string>& args) {
    std::vector<const char*> argv{"vorpelt-sim"};
    for (const std::string& arg : args)
        argv.push_back(arg.c_str());
    simhost::SimOptions options;
    std::string error;
    if (!simhost::parse_sim_options(static_cast<int>(argv.size()), argv.data(), options, error))
        throw std::runtime_error(error);
    options.keys = "";
    return options;
}

// What a run of the operation made: its port accesses (those kept as keep says) and the
// text it printed.
struct Recorded {
    std::unique_ptr<RecordingPlatform> accesses;
    std::string text;
};

// Runs the operation in process, in folder.
Recorded record_run(const simhost::SimOptions& options, const std::string& folder, Keep keep) {
    const InFolder in_folder(folder);
    simhost::SimMachine machine(options);
    Recorded recorded{std::make_unique<RecordingPlatform>(machine.pc(), keep), {}};
    char* text = nullptr;
    std::size_t length = 0;
    std::FILE* sink = open_memstream(&text, &length);
    if (sink == nullptr) throw std::runtime_error("cannot keep the program's text");
    Console console(sink);
    RunState run;
    std::unique_ptr<Bus> bus =
        simhost::build_bus(options, *recorded.accesses, console, run.wait_count);
    Context ctx{*bus, console, run, *recorded.accesses};
    std::vector<const char*> argv;
    for (const std::string& arg : options.program_args)
        argv.push_back(arg.c_str());
    const int status = run_to_status(ctx, static_cast<int>(argv.size()), argv.data());
    const bool closed = std::fclose(sink) == 0;
    if (text != nullptr) recorded.text.assign(text, length);
    std::free(text);
    if (status != 0)
        throw std::runtime_error("the recorded run ended with status " + std::to_string(status));
    if (!closed) throw std::runtime_error("cannot keep the program's text");
    return recorded;
}

// The operation's port accesses and text: a first run tells how many accesses it makes,
// and so which to keep of the second.
Recorded record(const simhost::SimOptions& options, const std::string& folder) {
    const uint64_t total = record_run(options, folder, Keep{}).accesses->count();
    Recorded recorded = record_run(options, folder, Keep::spread(total));
    const RecordingPlatform& recording = *recorded.accesses;
    if (recording.count() != total)
        throw std::runtime_error(
            "the operation made a different number of accesses when run again");
    // The replay takes every window but the last as keep.window long.
    const Keep& keep = recording.keep();
    if (recording.sequence().size() !=
        total / keep.stretch * keep.window + std::min(keep.window, total % keep.stretch))
        throw std::runtime_error("the kept windows are not as long as the replay takes them");
    return recorded;
}

// The least a program that keeps a file safe can do with it: the bytes in a new file
// beside the old one, on the disk, then renamed over the old one.
void write_durably(const std::string& name, const std::vector<uint8_t>& bytes) {
    std::string temp = name + ".XXXXXX";
    const int fd = mkstemp(temp.data());
    if (fd < 0) throw std::runtime_error("cannot make a file beside " + name);
    bool ok = write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size()) &&
              fsync(fd) == 0;
    ok = close(fd) == 0 && ok;
    if (!ok || std::rename(temp.c_str(), name.c_str()) != 0) {
        unlink(temp.c_str());
        throw std::runtime_error("cannot write " + name);
    }
}

// What the floor did, in seconds: all of it, and the file's part of it.
struct FloorSeconds {
    double total = 0;
    double file = 0;
};

// The bare loop: the recorded accesses into a machine built afresh, each window for as many
// accesses as its stretch of the run had, then the operation's text and the file it wrote
// (output, written as bytes), nothing else.
FloorSeconds replay_seconds(const simhost::SimOptions& options, const Recorded& recorded,
                            const std::string& folder, const char* output,
                            const std::vector<uint8_t>& bytes) {
    std::unique_ptr<simhost::SimMachine> fresh;
    {
        const InFolder in_folder(folder);
        fresh = std::make_unique<simhost::SimMachine>(options);
    }
    simhost::SimMachine& machine = *fresh;
    sim::SimPc& pc = machine.pc();
    const RecordingPlatform& recording = *recorded.accesses;
    std::FILE* sink = std::fopen("/dev/null", "w");
    if (sink == nullptr) throw std::runtime_error("cannot open /dev/null");
    const auto& kinds = recording.kinds();
    const std::vector<uint16_t>& sequence = recording.sequence();
    const Keep& keep = recording.keep();
    unsigned read_sum = 0;
    const auto start = std::chrono::steady_clock::now();
    std::size_t window = 0;  // where the stretch's window starts in the sequence
    for (uint64_t done = 0; done < recording.count(); window += keep.window) {
        const uint64_t stretch = std::min(keep.stretch, recording.count() - done);
        const auto kept = static_cast<std::size_t>(std::min(keep.window, stretch));
        for (uint64_t left = stretch; left > 0;) {
            const std::size_t run = std::min<uint64_t>(left, kept);
            for (std::size_t i = 0; i < run; ++i) {
                const RecordingPlatform::Access& access = kinds[sequence[window + i]];
                if (access.write) {
                    pc.port_out(access.port, access.value);
                } else {
                    read_sum += pc.port_in(access.port);
                }
            }
            left -= run;
        }
        done += stretch;
    }
    // The operation's text, put out as the program's console puts it: where the run in
    // this process sends it.
    const bool printed =
        std::fwrite(recorded.text.data(), 1, recorded.text.size(), sink) == recorded.text.size() &&
        std::fflush(sink) == 0;
    FloorSeconds seconds;
    if (output != nullptr) {
        const auto accessed = std::chrono::steady_clock::now();
        write_durably(folder + "/" + output, bytes);
        seconds.file =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - accessed).count();
    }
    seconds.total = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (std::fclose(sink) != 0 || !printed) throw std::runtime_error("cannot write /dev/null");
    benchmark::DoNotOptimize(read_sum);
    return seconds;
}

// The whole of a vorpelt-sim run (the machine built, the program run, the machine's files
// written back) in this process, as vorpelt-sim's main makes it. Here the simulator is the
// very code the floor runs, so the ratio shows what the program costs and not where the
// linker happened to put the simulator in each executable, which alone moves a child's
// time against the floor's by up to a fifth.
double in_process_seconds(const std::vector<std::string>& args, const std::string& folder) {
    const simhost::SimOptions options = parse(args);
    const InFolder in_folder(folder);
    std::FILE* sink = std::fopen("/dev/null", "w");
    if (sink == nullptr) throw std::runtime_error("cannot open /dev/null");
    const auto start = std::chrono::steady_clock::now();
    const int status = simhost::run_simulation(options, sink, sink);
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::fclose(sink);
    if (status != 0)
        throw std::runtime_error("the run in process ended with status " + std::to_string(status));
    return seconds;
}

void BM_Floor(benchmark::State& state, std::size_t row) {
    const Operation& operation = operations()[row];
    const std::string folder = scratch_folder(std::string("floor_") + operation.name);
    prepare(folder, operation.files);
    const simhost::SimOptions options = parse(operation.args);
    const Recorded recorded = record(options, folder);
    const RecordingPlatform& recording = *recorded.accesses;
    const std::vector<uint8_t> written = operation.output != nullptr
                                             ? testing::read_bytes(folder + "/" + operation.output)
                                             : std::vector<uint8_t>{};
    // The same machine with nothing to do: the process, the building of the simulated
    // machine (which the floor does before its clock starts) and the start-up wait.
    std::vector<std::string> idle(operation.args.begin(),
                                  std::find(operation.args.begin(), operation.args.end(), "--"));
    idle.insert(idle.end(), {"--", "-w", "2000"});
    // The fastest of the runs, for each: on a shared machine it is the one least disturbed.
    double floor_best = 1e30;
    double file_best = 1e30;     // 0 for an operation that writes no file
    double op_best = 1e30;       // as a child, as a user runs it
    double startup_best = 1e30;  // a child that only starts and ends: what every run pays
    double inner_best = 1e30;    // in this process
    double inner_idle_best = 1e30;
    long peak_kb = 0;
    for ([[maybe_unused]] auto _ : state) {
        const FloorSeconds floor =
            replay_seconds(options, recorded, folder, operation.output, written);
        // Each run in this process comes after a child's, which leaves the caches as cold
        // for the one as for the other. Run straight after the operation, the idle run
        // would find the code they share warm, and the operation would be charged for it.
        const ProcessFigures figures = run_process(built("vorpelt-sim"), operation.args, folder);
        inner_best = std::min(inner_best, in_process_seconds(operation.args, folder));
        const ProcessFigures startup = run_process(built("vorpelt-sim"), idle, folder);
        inner_idle_best = std::min(inner_idle_best, in_process_seconds(idle, folder));
        if (figures.status != 0 || startup.status != 0) {
            state.SkipWithError("the program did not end with status 0");
            return;
        }
        state.SetIterationTime(figures.seconds);
        startup_best = std::min(startup_best, startup.seconds);
        floor_best = std::min(floor_best, floor.total);
        file_best = std::min(file_best, floor.file);
        op_best = std::min(op_best, figures.seconds);
        peak_kb = std::max(peak_kb, figures.peak_kb);
    }
    state.counters["accesses_M"] = static_cast<double>(recording.count()) / 1e6;
    state.counters["floor_ms"] = floor_best * 1e3;
    // The floor's durable write of the file (0 where the operation writes none).
    state.counters["file_ms"] = file_best * 1e3;
    state.counters["op_ms"] = op_best * 1e3;
    // Both without the fixed cost of starting the program, which is all that a short
    // operation's ratio would show otherwise: the operation in this process (the figure
    // to hold against the floor) and as a child.
    state.counters["ratio"] = (inner_best - inner_idle_best) / floor_best;
    state.counters["ratio_child"] = (op_best - startup_best) / floor_best;
    state.counters["peak_MB"] = static_cast<double>(peak_kb) / 1024.0;
}

// One benchmark per operation, registered from the table.
const bool REGISTERED = [] {
    for (std::size_t row = 0; row < operations().size(); ++row) {
        const Operation& operation = operations()[row];
        auto* registered = benchmark::RegisterBenchmark(
                               (std::string("BM_Floor/") + operation.name).c_str(), BM_Floor, row)
                               ->UseManualTime()
                               ->Unit(benchmark::kMillisecond);
        // Long enough that even a one-second operation is run several times: the figures
        // are the fastest runs, and two runs are too few for that to be steady.
        if (operation.runs > 0) {
            registered->Iterations(operation.runs);
        } else {
            registered->MinTime(5.0);
        }
    }
    return true;
}();

}  // namespace
}  // namespace vorpelt::bench
