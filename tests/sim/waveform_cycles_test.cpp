// SPDX-License-Identifier: MIT
// The waveform seen from outside: cartridge cycles decoded from its lines alone must be
// the cycles the cartridge model saw, and its I/O bus must be the port trace.
#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "frontend/run_program.h"
#include "programs/deliverables.h"
#include "programs/sim/sim_machine.h"
#include "sim/carts/rom_image.h"
#include "tests/support/memory_console.h"
#include "tests/support/shell_command.h"
#include "tests/support/sim_run.h"
#include "tests/support/temp_dir.h"
#include "tests/support/vcd_cycles.h"

namespace vorpelt::testing {
namespace {

// Stands between the connector and the cartridge and keeps every cycle that reaches it.
class RecordingCartridge : public sim::Cartridge {
  public:
    explicit RecordingCartridge(sim::Cartridge& inner) : inner_(inner) {}

    uint8_t read(uint16_t address, bool cs) override {
        const uint8_t value = inner_.read(address, cs);
        // The data lines carry a byte only from the cartridge's ROM and RAM areas.
        const bool driven = address < 0x8000 || (address >= 0xA000 && address <= 0xBFFF && cs);
        if (driven) seen.push_back({CartCycle::READ, address, value, cs});
        return value;
    }
    void write(uint16_t address, uint8_t data, sim::Strobe strobe, bool cs) override {
        const auto kind = strobe == sim::Strobe::WR ? CartCycle::WRITE_WR : CartCycle::WRITE_VIN;
        seen.push_back({kind, address, data, cs});
        inner_.write(address, data, strobe, cs);
    }

    std::vector<CartCycle> seen;

  private:
    sim::Cartridge& inner_;
};

struct WaveRun {
    int status = -1;
    std::string out;
    std::vector<std::string> trace;
    DecodedDump dump;
    std::vector<CartCycle> seen;  // by the cartridge model
};

// Runs the program on the machine options describe, with a waveform of window.
WaveRun run_recorded(simhost::SimOptions options, const std::vector<std::string>& program,
                     sim::WaveWindow window = {}) {
    options.program_args = {"vorpelt-" + std::string(options.deliverable->name)};
    options.program_args.insert(options.program_args.end(), program.begin(), program.end());
    simhost::SimMachine machine(options);
    RecordingCartridge recorder(*machine.cartridge());
    machine.connector().insert(&recorder);
    MemoryConsole trace;
    MemoryConsole vcd;
    machine.pc().set_trace(trace.stream());
    machine.record_waveform(vcd.stream(), window);

    MemoryConsole console;
    RunState run;
    std::unique_ptr<Bus> bus = machine.make_bus(console.console(), run.wait_count);
    Context ctx{*bus, console.console(), run, machine.pc()};
    std::vector<const char*> argv;
    argv.reserve(options.program_args.size());
    for (const std::string& arg : options.program_args)
        argv.push_back(arg.c_str());
    WaveRun result;
    result.status = run_to_status(ctx, static_cast<int>(argv.size()), argv.data());
    EXPECT_TRUE(machine.finish_waveform());
    result.out = console.text();
    result.trace = text_lines(trace.text());
    result.dump = decode_vcd(vcd.text());
    result.seen = std::move(recorder.seen);
    return result;
}

struct Wiring {
    const Deliverable* deliverable;
    simhost::XcMode xc_mode;
    std::string name;
};

// Every interface, the GB-Xchanger on both kinds of port.
std::vector<Wiring> every_wiring() {
    std::vector<Wiring> wirings;
    for (const Deliverable& row : DELIVERABLES) {
        if (&row == &deliverable_named("xc")) {
            wirings.push_back({&row, simhost::XcMode::EPP, "xc-epp"});
            wirings.push_back({&row, simhost::XcMode::SPP, "xc-spp"});
        } else {
            wirings.push_back({&row, simhost::XcMode::EPP, std::string(row.name)});
        }
    }
    return wirings;
}
const std::vector<Wiring> WIRINGS = every_wiring();

// The wirings of those names: a test that needs one of each kind of wiring only.
std::vector<Wiring> wirings_named(const std::vector<std::string>& names) {
    std::vector<Wiring> wirings;
    for (const std::string& name : names) {
        const auto found = std::find_if(WIRINGS.begin(), WIRINGS.end(),
                                        [&](const Wiring& w) { return w.name == name; });
        if (found == WIRINGS.end()) throw std::invalid_argument("no wiring " + name);
        wirings.push_back(*found);
    }
    return wirings;
}
// The first wiring's reader, a card and the GB-Xchanger.
std::vector<Wiring> one_of_each() {
    return wirings_named({"lpt", "io48", "xc-epp"});
}

simhost::SimOptions machine_with_rom(const Wiring& wiring, const std::string& rom) {
    simhost::SimOptions options;
    options.deliverable = wiring.deliverable;
    options.xc_mode = wiring.xc_mode;
    options.rom = rom;
    return options;
}

// What every dump must show: the I/O bus is the trace, the single lines agree with their
// vectors, time only goes forward, and the decoded cycles are the model's.
void expect_sound(const WaveRun& run) {
    EXPECT_EQ(run.dump.ports, run.trace);
    EXPECT_TRUE(run.dump.line_mismatches.empty()) << "first at " << run.dump.line_mismatches[0];
    EXPECT_TRUE(std::is_sorted(run.dump.times.begin(), run.dump.times.end()));
    EXPECT_EQ(std::adjacent_find(run.dump.times.begin(), run.dump.times.end()),
              run.dump.times.end());
    EXPECT_EQ(merge_repeated_reads(run.dump.cart), merge_repeated_reads(run.seen));
}

std::vector<CartCycle> reads_of(const std::vector<CartCycle>& cycles) {
    std::vector<CartCycle> reads;
    std::copy_if(cycles.begin(), cycles.end(), std::back_inserter(reads),
                 [](const CartCycle& c) { return c.kind == CartCycle::READ; });
    return merge_repeated_reads(reads);
}

std::vector<CartCycle> writes_of(const std::vector<CartCycle>& cycles) {
    std::vector<CartCycle> writes;
    std::copy_if(cycles.begin(), cycles.end(), std::back_inserter(writes),
                 [](const CartCycle& c) { return c.kind != CartCycle::READ; });
    return writes;
}

TEST(WaveformCycles, PageDumpOnEveryInterface) {
    TempDir dir;
    const std::vector<uint8_t> rom = sim::make_rom({.title = "PAGE", .seed = 7});
    write_bytes(dir.file("cart.gb"), rom);
    for (const Wiring& wiring : WIRINGS) {
        SCOPED_TRACE(wiring.name);
        const WaveRun run =
            run_recorded(machine_with_rom(wiring, dir.file("cart.gb")), {"-d", "3"});
        ASSERT_EQ(run.status, 0) << run.out;
        expect_sound(run);
        // The page's 256 bytes are the last cartridge reads, in order.
        const std::vector<CartCycle> reads = reads_of(run.dump.cart);
        ASSERT_GE(reads.size(), 256u);
        for (std::size_t i = 0; i < 256; ++i) {
            const CartCycle& read = reads[reads.size() - 256 + i];
            ASSERT_EQ(read.address, 0x0300 + i);
            ASSERT_EQ(read.data, rom[0x0300 + i]) << "at " << read.address;
            ASSERT_FALSE(read.cs);
        }
    }
}

TEST(WaveformCycles, RomSaveOnEveryInterface) {
    TempDir dir;
    const std::vector<uint8_t> rom = sim::make_rom({.title = "SHORT", .seed = 9});
    write_bytes(dir.file("cart.gb"), rom);
    for (const Wiring& wiring : WIRINGS) {
        SCOPED_TRACE(wiring.name);
        const std::string copy = dir.file(wiring.name + ".gb");
        const WaveRun run =
            run_recorded(machine_with_rom(wiring, dir.file("cart.gb")), {"-s", copy});
        ASSERT_EQ(run.status, 0) << run.out;
        expect_sound(run);
        ASSERT_EQ(read_bytes(copy), rom);
        // Every byte of the file crossed the data lines, bank 0 then bank 1.
        const std::vector<CartCycle> reads = reads_of(run.dump.cart);
        ASSERT_GE(reads.size(), rom.size());
        const auto first = reads.end() - static_cast<std::ptrdiff_t>(rom.size());
        for (std::size_t i = 0; i < rom.size(); ++i) {
            ASSERT_EQ(first[static_cast<std::ptrdiff_t>(i)].address, i);
            ASSERT_EQ(first[static_cast<std::ptrdiff_t>(i)].data, rom[i]) << "at " << i;
        }
    }
}

// An MBC5 walk selects each bank through 2000-2FFF (bits 0-7) and 3000-3FFF (bit 8).
TEST(WaveformCycles, Mbc5WalkBankWrites) {
    TempDir dir;
    const std::vector<uint8_t> rom =
        sim::make_rom({.title = "WALK", .cart_type = 0x19, .rom_code = 1, .seed = 4});
    write_bytes(dir.file("cart.gb"), rom);
    for (const Wiring& wiring : one_of_each()) {
        SCOPED_TRACE(wiring.name);
        const WaveRun run = run_recorded(machine_with_rom(wiring, dir.file("cart.gb")),
                                         {"-s", dir.file("copy.gb")});
        ASSERT_EQ(run.status, 0) << run.out;
        expect_sound(run);
        EXPECT_EQ(writes_of(run.dump.cart), writes_of(run.seen));
        std::vector<unsigned> banks;
        for (const CartCycle& write : writes_of(run.dump.cart)) {
            if (write.address < 0x2000 || write.address > 0x3FFF) continue;
            EXPECT_EQ(write.kind, CartCycle::WRITE_WR) << write;
            EXPECT_FALSE(write.cs) << write;
            if (write.address <= 0x2FFF) banks.push_back(write.data);
        }
        // The walk's banks 1 to 3 appear in order among the low-bit writes.
        std::vector<unsigned> walk;
        for (unsigned bank : banks) {
            if (walk.size() < 3 && bank == walk.size() + 1) walk.push_back(bank);
        }
        EXPECT_EQ(walk.size(), 3u);
    }
}

// The first accesses of a chip erase on the program's own flash cartridge: the command
// cycles are VIN strobes, and the erase sequence is there as the chip needs it.
TEST(WaveformCycles, FlashCommandSequence) {
    constexpr uint64_t ACCESSES = 3000;
    for (const Wiring& wiring : wirings_named({"lpt", "io48", "xc-epp", "xc-spp"})) {
        SCOPED_TRACE(wiring.name);
        simhost::SimOptions options;
        options.deliverable = wiring.deliverable;
        options.xc_mode = wiring.xc_mode;
        options.flash_chip = "AM29F040";
        // The cartridge leaves the slot where the window ends, so that the model sees
        // the same accesses as the dump.
        options.faults.push_back({simhost::FaultKind::PULL_AFTER, ACCESSES});
        const WaveRun run = run_recorded(options, {"-e", "0"}, {0, ACCESSES});
        EXPECT_EQ(run.dump.ports.size(), ACCESSES);
        EXPECT_EQ(run.dump.ports,
                  std::vector<std::string>(run.trace.begin(), run.trace.begin() + ACCESSES));
        // A read still under way where the window ends is not in it; every write is.
        EXPECT_EQ(writes_of(run.dump.cart), writes_of(run.seen));
        std::vector<std::pair<uint16_t, uint8_t>> vin;
        for (const CartCycle& write : writes_of(run.dump.cart)) {
            if (write.kind == CartCycle::WRITE_VIN) vin.emplace_back(write.address, write.data);
        }
        const std::vector<std::pair<uint16_t, uint8_t>> erase{{0x5555, 0xAA}, {0x2AAA, 0x55},
                                                              {0x5555, 0x80}, {0x5555, 0xAA},
                                                              {0x2AAA, 0x55}, {0x5555, 0x10}};
        EXPECT_NE(std::search(vin.begin(), vin.end(), erase.begin(), erase.end()), vin.end());
    }
}

// A window keeps exactly its accesses, and starts from the lines as they stand.
TEST(WaveformCycles, WindowIsTheTraceSlice) {
    TempDir dir;
    write_bytes(dir.file("cart.gb"), sim::make_rom({.title = "WINDOW", .seed = 2}));
    for (const Wiring& wiring : WIRINGS) {
        SCOPED_TRACE(wiring.name);
        const WaveRun run =
            run_recorded(machine_with_rom(wiring, dir.file("cart.gb")), {"-d", "1"}, {100, 250});
        ASSERT_EQ(run.status, 0);
        ASSERT_GT(run.trace.size(), 350u);
        EXPECT_EQ(run.dump.ports,
                  std::vector<std::string>(run.trace.begin() + 100, run.trace.begin() + 350));
        EXPECT_TRUE(run.dump.line_mismatches.empty());
    }
}

// From the command line, --vcd runs beside --trace, and a dump that cannot be written
// ends the run with status 2 and the reason.
TEST(WaveformCommandLine, WithTraceAndUnwritable) {
    TempDir dir;
    const std::string vcd = dir.file("run.vcd");
    const SimRunResult run = run_sim({"--vcd", vcd, "--", "-d", "1"}, true);
    ASSERT_EQ(run.status, 0) << run.err;
    std::ifstream in(vcd, std::ios::binary);
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    EXPECT_EQ(decode_vcd(text).ports, text_lines(run.trace));

    for (const std::string& target :
         {dir.file("no-such-folder/run.vcd"), std::string("/dev/full")}) {
        const SimRunResult failed = run_sim({"--vcd", target, "--", "-d", "1"});
        EXPECT_EQ(failed.status, 2) << target;
        EXPECT_EQ(failed.err, "vorpelt-sim: cannot write '" + target + "'\n");
    }
}

// A dump named .gz is the same dump compressed; either comes with GTKWave's save file,
// which names it by its full path.
TEST(WaveformCommandLine, CompressedAndWithASaveFile) {
    TempDir dir;
    const SimRunResult plain = run_sim({"--vcd", "run.vcd", "--", "-d", "1"}, false, dir.path());
    const SimRunResult packed =
        run_sim({"--vcd", "run.vcd.gz", "--", "-d", "1"}, false, dir.path());
    ASSERT_EQ(plain.status, 0) << plain.err;
    ASSERT_EQ(packed.status, 0) << packed.err;
    const std::vector<uint8_t> bytes = read_bytes(dir.file("run.vcd.gz"));
    ASSERT_GE(bytes.size(), 2u);
    EXPECT_EQ(bytes[0], 0x1F);  // gzip's magic number
    EXPECT_EQ(bytes[1], 0x8B);
    gzFile gz = gzopen(dir.file("run.vcd.gz").c_str(), "rb");
    ASSERT_NE(gz, nullptr);
    std::string unpacked;
    std::array<char, 65536> chunk{};
    for (int got; (got = gzread(gz, chunk.data(), chunk.size())) > 0;)
        unpacked.append(chunk.data(), static_cast<std::size_t>(got));
    gzclose(gz);
    EXPECT_EQ(unpacked, read_text(dir.file("run.vcd")));
    for (const char* dump : {"run.vcd", "run.vcd.gz"}) {
        const std::string view = read_text(dir.file(std::string(dump) + ".gtkw"));
        EXPECT_NE(view.find("[dumpfile] \"" + dir.file(dump) + "\"\n"), std::string::npos) << view;
        EXPECT_NE(view.find("\n-cart\n"), std::string::npos) << view;
    }
}

// The value of a save file's "[name] \"value\"" line, or "" where it has none.
std::string save_file_entry(const std::string& view, const std::string& name) {
    const std::string key = "[" + name + "] \"";
    const std::size_t at = view.find("\n" + key);
    if (at == std::string::npos) return "";
    const std::size_t start = at + 1 + key.size();
    return view.substr(start, view.find("\"\n", start) - start);
}

// The pair moved elsewhere, one folder deeper, still opens: GTKWave, finding no dump at
// the save file's [dumpfile], takes the dump's place relative to the [savefile] the file
// was written as, from where the file is now.
TEST(WaveformCommandLine, AMovedDumpAndSaveFileFindEachOther) {
    TempDir dir;
    ASSERT_EQ(run_command("mkdir -p " + shell_quote(dir.file("made")) + " " +
                          shell_quote(dir.file("moved/deeper")))
                  .status,
              0);
    const SimRunResult run =
        run_sim({"--vcd", "run.vcd", "--", "-d", "1"}, false, dir.file("made"));
    ASSERT_EQ(run.status, 0) << run.err;
    for (const char* file : {"run.vcd", "run.vcd.gtkw"}) {
        std::filesystem::rename(dir.file(std::string("made/") + file),
                                dir.file(std::string("moved/deeper/") + file));
    }
    std::filesystem::remove(dir.file("made"));

    const std::string view = read_text(dir.file("moved/deeper/run.vcd.gtkw"));
    const std::filesystem::path dump = save_file_entry(view, "dumpfile");
    const std::filesystem::path save = save_file_entry(view, "savefile");
    EXPECT_EQ(dump, dir.file("made/run.vcd"));
    EXPECT_EQ(save, dir.file("made/run.vcd.gtkw"));
    ASSERT_FALSE(std::filesystem::exists(dump));
    const std::filesystem::path found = std::filesystem::path(dir.file("moved/deeper")) /
                                        dump.lexically_relative(save.parent_path());
    EXPECT_TRUE(std::filesystem::equivalent(found, dir.file("moved/deeper/run.vcd"))) << found;
}

// The size of a dump too large for a viewer to load whole is named at the end of the run.
TEST(WaveformCommandLine, ALargeDumpIsNamedWithItsSize) {
    const std::pair<std::uintmax_t, const char*> cases[] = {
        {22'000'000, ""},
        {100'000'000, ""},
        {100'500'001,
         "vorpelt-sim: the dump 'run.vcd' is 101 MB: for PulseView or sigrok-cli, cut a window "
         "of it with --vcd-from N --vcd-count N\n"},
        {5'400'000'000,
         "vorpelt-sim: the dump 'run.vcd' is 5400 MB: for PulseView or sigrok-cli, cut a window "
         "of it with --vcd-from N --vcd-count N\n"},
    };
    for (const auto& [bytes, note] : cases)
        EXPECT_EQ(simhost::large_dump_note("run.vcd", bytes), note) << bytes;
}

// The cartridge writes in the dump that sigrok-cli makes again from the samples it
// loaded (one-bit lines only): the address and data lines where /WR or VIN rises.
std::vector<CartCycle> writes_in_sigrok_dump(const std::string& text) {
    std::map<std::string, std::string> names;  // by code
    std::map<std::string, int> before;
    std::map<std::string, int> now;
    std::vector<CartCycle> writes;
    bool first = true;  // the levels at the first timestamp are no edge
    const auto step = [&] {
        if (std::exchange(first, false)) {
            before = now;
            return;
        }
        unsigned address = 0;
        unsigned data = 0;
        for (unsigned bit = 0; bit < 16; ++bit)
            address |= unsigned(before["A" + std::to_string(bit)]) << bit;
        for (unsigned bit = 0; bit < 8; ++bit)
            data |= unsigned(before["D" + std::to_string(bit)]) << bit;
        for (const auto& [line, kind] :
             {std::pair{"WR", CartCycle::WRITE_WR}, std::pair{"VIN", CartCycle::WRITE_VIN}}) {
            if (before[line] == 0 && now[line] == 1) {
                writes.push_back(
                    {kind, static_cast<uint16_t>(address), static_cast<uint8_t>(data), false});
            }
        }
        before = now;
    };
    std::istringstream in(text);
    bool body = false;
    bool timed = false;  // a timestamp was read: now holds its levels
    for (std::string word; in >> word;) {
        if (!body) {
            if (word == "$var") {
                std::string type;
                std::string width;
                std::string code;
                std::string name;
                in >> type >> width >> code >> name;
                names[code] = name;
            }
            body = word == "$enddefinitions";
        } else if (word[0] == '#') {
            if (std::exchange(timed, true)) step();
        } else if (word[0] == '0' || word[0] == '1') {
            now[names[word.substr(1)]] = word[0] - '0';
        }
    }
    step();
    return writes;
}

// PulseView reads dumps through libsigrok: sigrok-cli loading the lines-only form of a
// window must find the same cartridge writes in its samples as the cycle decoder does.
TEST(WaveformViewer, SigrokFindsTheSameWrites) {
    ASSERT_TRUE(have_tool("sigrok-cli")) << "sigrok-cli is missing: scripts/install-packages test";
    constexpr int64_t COUNT = 600;
    for (const Wiring& wiring : one_of_each()) {
        SCOPED_TRACE(wiring.name);
        simhost::SimOptions options;
        options.deliverable = wiring.deliverable;
        options.xc_mode = wiring.xc_mode;
        options.flash_chip = "AM29F040";
        // Pulled early, the cartridge ends the erase's polling: the runs stay short.
        options.faults.push_back({simhost::FaultKind::PULL_AFTER, 2000});
        // The window starts after the one-second start-up wait (so that sigrok's samples
        // cover a millisecond, not a second) and holds the erase's command cycles.
        const WaveRun start = run_recorded(options, {"-e", "0"}, {0, 2000});
        const auto after_wait =
            std::find_if(start.dump.port_times.begin(), start.dump.port_times.end(),
                         [](uint64_t time) { return time > 1000000000; });
        ASSERT_NE(after_wait, start.dump.port_times.end());
        const auto from = static_cast<uint64_t>(after_wait - start.dump.port_times.begin());
        std::vector<CartCycle> expected;
        for (const CartCycle& write :
             writes_of(run_recorded(options, {"-e", "0"}, {from, COUNT}).dump.cart)) {
            expected.push_back({write.kind, write.address, write.data, false});
        }
        ASSERT_GE(expected.size(), 6u);

        TempDir dir;
        const std::string vcd = dir.file("lines.vcd");
        const std::vector<std::string> args{"--interface",
                                            std::string(wiring.deliverable->name),
                                            "--flash",
                                            "AM29F040",
                                            "--fault",
                                            "pull-after:2000",
                                            "--vcd",
                                            vcd,
                                            "--vcd-lines-only",
                                            "--vcd-from",
                                            std::to_string(from),
                                            "--vcd-count",
                                            std::to_string(COUNT),
                                            "--",
                                            "-e",
                                            "0"};
        const SimRunResult run = run_sim(args);
        ASSERT_EQ(run.status, 0) << run.err;
        const CommandResult sigrok = run_command("sigrok-cli -I vcd -O vcd -i " + shell_quote(vcd));
        ASSERT_EQ(sigrok.status, 0) << sigrok.err;
        EXPECT_EQ(writes_in_sigrok_dump(sigrok.out), expected);
    }
}

}  // namespace
}  // namespace vorpelt::testing
