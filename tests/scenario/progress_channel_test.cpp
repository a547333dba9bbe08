// SPDX-License-Identifier: MIT
// The progress channel as a window meets it: vorpelt-sim started as a child with an open
// descriptor named in VORPELT_PROGRESS_FD. Every operation's events are read against the
// facts its text states and the cartridge it ran on, and the text must be the same bytes,
// and the run take the same hardware time, as without the channel.
#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#if defined(__x86_64__) || defined(__i386__)
#include <sys/io.h>
#endif

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "programs/deliverables.h"
#include "sim/carts/rom_image.h"
#include "tests/support/build_paths.h"
#include "tests/support/eventually.h"
#include "tests/support/shell_command.h"
#include "tests/support/sim_hold.h"
#include "tests/support/temp_dir.h"
#include "tests/support/unprivileged.h"

namespace vorpelt::testing {
namespace {

using nlohmann::json;

const std::string SIM = binary_dir() + "/vorpelt-sim";
constexpr const char* VARIABLE = "VORPELT_PROGRESS_FD";
constexpr int CHANNEL_FD = 3;

// A list of C strings over texts that stay where they are.
std::vector<char*> c_strings(std::vector<std::string>& texts) {
    std::vector<char*> pointers;
    pointers.reserve(texts.size() + 1);
    for (std::string& text : texts)
        pointers.push_back(text.data());
    pointers.push_back(nullptr);
    return pointers;
}

// The environment of this process without the variable, plus setting when there is one.
std::vector<std::string> child_environment(const std::optional<std::string>& setting) {
    std::vector<std::string> env;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        const std::string text = *entry;
        if (text.rfind(std::string(VARIABLE) + "=", 0) != 0) env.push_back(text);
    }
    if (setting) env.push_back(std::string(VARIABLE) + "=" + *setting);
    return env;
}

// vorpelt-sim in folder with its text in out.txt; channel (if not -1) becomes descriptor 3.
pid_t spawn_sim(const std::string& folder, const std::vector<std::string>& args,
                const std::optional<std::string>& setting, int channel,
                const SimHold* hold = nullptr) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
    const std::string out = folder + "/out.txt";
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, out.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const std::string err = folder + "/err.txt";
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, err.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    if (channel != -1) posix_spawn_file_actions_adddup2(&actions, channel, CHANNEL_FD);
    // The hold's ends just above the channel's descriptor.
    const int hold_in = CHANNEL_FD + 1;
    const int hold_out = CHANNEL_FD + 2;
    if (hold != nullptr) {
        posix_spawn_file_actions_adddup2(&actions, hold->machine_in(), hold_in);
        posix_spawn_file_actions_adddup2(&actions, hold->machine_out(), hold_out);
    }
    std::vector<std::string> argv_text{SIM};
    argv_text.insert(argv_text.end(), args.begin(), args.end());
    std::vector<char*> argv = c_strings(argv_text);
    std::vector<std::string> env_text = child_environment(setting);
    if (hold != nullptr)
        env_text.push_back("VORPELT_SIM_HOLD=" + SimHold::setting(hold_in, hold_out));
    std::vector<char*> envp = c_strings(env_text);
    pid_t pid = -1;
    const int error = posix_spawn(&pid, SIM.c_str(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    return error == 0 ? pid : -1;
}

int wait_status(pid_t pid) {
    int status = 0;
    if (pid < 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

std::vector<json> parse_events(const std::string& text) {
    std::vector<json> events;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line))
        events.push_back(json::parse(line));
    return events;
}

struct ChildRun {
    int status = -1;
    std::string out;
    std::string err;  // the hardware time the run took: the same port accesses take the same
    std::string raw_events;
    std::vector<json> events;
};

// The inputs a run needs, made afresh in its own folder, so that a run with the channel
// and one without start from the same cartridge.
using Setup = void (*)(const TempDir&);

ChildRun run_in(const TempDir& dir, std::vector<std::string> args,
                const std::optional<std::string>& setting, int channel) {
    args.insert(args.begin(), "--hw-time");
    ChildRun run;
    run.status = wait_status(spawn_sim(dir.path(), args, setting, channel));
    run.out = read_text(dir.file("out.txt"));
    run.err = read_text(dir.file("err.txt"));
    return run;
}

ChildRun run_with_channel(Setup setup, const std::vector<std::string>& args) {
    TempDir dir;
    setup(dir);
    const int fd = open(dir.file("events.jsonl").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ChildRun run = run_in(dir, args, std::to_string(CHANNEL_FD), fd);
    close(fd);
    run.raw_events = read_text(dir.file("events.jsonl"));
    run.events = parse_events(run.raw_events);
    return run;
}

ChildRun run_without_channel(Setup setup, const std::vector<std::string>& args) {
    TempDir dir;
    setup(dir);
    return run_in(dir, args, std::nullopt, -1);
}

// The events in order, a phase with its name, a row of progress events as one.
std::string shape(const std::vector<json>& events) {
    std::string text;
    for (const json& event : events) {
        std::string name = event.at("event");
        if (name == "phase") name += ":" + event.at("phase").get<std::string>();
        if (name == "progress" && text.size() >= 9 && text.ends_with("progress ")) continue;
        text += name + " ";
    }
    if (!text.empty()) text.pop_back();
    return text;
}

// Each phase's progress: within its total, never going back, ending at the total, and
// every bank of the walk named at least once.
void expect_progress_whole(const std::vector<json>& events, long bank_bytes) {
    long total = 0;
    long done = 0;
    std::set<int> banks;
    auto finish = [&] {
        if (total == 0) return;
        EXPECT_EQ(done, total);
        if (bank_bytes != 0) {
            EXPECT_EQ(static_cast<long>(banks.size()), total / bank_bytes);
        }
    };
    for (const json& event : events) {
        if (event["event"] == "phase") {
            finish();
            total = event.value("total", 0L);
            done = 0;
            banks.clear();
        } else if (event["event"] == "progress") {
            // A phase that ended short of its total says so in its last event.
            if (event["total"].get<long>() != total) {
                EXPECT_EQ(event["total"], event["done"]);
                EXPECT_LT(event["total"].get<long>(), total);
                total = event["total"];
                bank_bytes = 0;
            }
            EXPECT_GE(event["done"].get<long>(), done);
            done = event["done"];
            EXPECT_LE(done, total);
            banks.insert(event["bank"].get<int>());
        }
    }
    finish();
}

const json* first_event(const std::vector<json>& events, const std::string& name) {
    for (const json& event : events) {
        if (event["event"] == name) return &event;
    }
    return nullptr;
}

// A 256 KB MBC5 cartridge with 32 KB of battery RAM, whose header carries the logo.
constexpr uint8_t LOGO[48] = {
    0xCE, 0xED, 0x66, 0x66, 0xCC, 0x0D, 0x00, 0x0B, 0x03, 0x73, 0x00, 0x83, 0x00, 0x0C, 0x00, 0x0D,
    0x00, 0x08, 0x11, 0x1F, 0x88, 0x89, 0x00, 0x0E, 0xDC, 0xCC, 0x6E, 0xE6, 0xDD, 0xDD, 0xD9, 0x99,
    0xBB, 0xBB, 0x67, 0x63, 0x6E, 0x0E, 0xEC, 0xCC, 0xDD, 0xDC, 0x99, 0x9F, 0xBB, 0xB9, 0x33, 0x3E};

std::vector<uint8_t> logo_cart() {
    std::vector<uint8_t> rom =
        sim::make_rom({.title = "CHANNEL", .cart_type = 0x1B, .rom_code = 3, .ram_code = 3});
    std::copy(std::begin(LOGO), std::end(LOGO), rom.begin() + 0x104);
    sim::fix_checksums(rom);
    return rom;
}

void rom_cart(const TempDir& dir) {
    write_bytes(dir.file("cart.gb"), logo_cart());
    std::vector<uint8_t> save(32768);
    for (std::size_t i = 0; i < save.size(); ++i)
        save[i] = static_cast<uint8_t>(i * 7);
    write_bytes(dir.file("cart.sav"), save);
    write_bytes(dir.file("game.sav"), save);
}

void module_cart(const TempDir& dir) {
    std::vector<uint8_t> module(2 * 1024 * 1024);
    for (std::size_t i = 0; i < module.size(); ++i)
        module[i] = static_cast<uint8_t>(i >> 9);
    write_bytes(dir.file("module.bin"), module);
}

void image_only(const TempDir& dir) {
    write_bytes(dir.file("game.gb"), sim::make_rom({.title = "FLASHED"}));
}

// Shorter than the smallest size (2 KB): programmed up to the page in which it ends.
void short_image(const TempDir& dir) {
    std::vector<uint8_t> image = sim::make_rom({.title = "SHORT"});
    image.resize(1000);
    write_bytes(dir.file("game.gb"), image);
}

void nothing(const TempDir&) {}

const std::vector<std::string> CART{"--rom", "cart.gb", "--sram", "cart.sav"};

std::vector<std::string> with(std::vector<std::string> first,
                              const std::vector<std::string>& then) {
    first.insert(first.end(), then.begin(), then.end());
    return first;
}

struct OperationCase {
    const char* name;
    Setup setup;
    std::vector<std::string> args;
    const char* shape;
    const char* file;     // the phase's file, "" for none
    const char* message;  // the result's
    long bank_bytes;      // the walk's bank, 0 where progress has no banks to name
};

void PrintTo(const OperationCase& row, std::ostream* out) {
    *out << row.name;
}

class EveryOperation : public ::testing::TestWithParam<OperationCase> {};

TEST_P(EveryOperation, EventsStateTheFactsOfItsTextAndChangeNothing) {
    const OperationCase& row = GetParam();
    const ChildRun with_channel = run_with_channel(row.setup, row.args);
    const ChildRun without = run_without_channel(row.setup, row.args);
    EXPECT_EQ(with_channel.status, 0) << with_channel.out;
    EXPECT_EQ(with_channel.out, without.out);
    EXPECT_EQ(with_channel.err, without.err);
    ASSERT_FALSE(with_channel.events.empty());

    EXPECT_EQ(shape(with_channel.events), row.shape);
    const json& start = with_channel.events.front();
    EXPECT_EQ(start["program"], "vorpelt-lpt");
    EXPECT_EQ(start["interface"], "lpt");
    EXPECT_EQ(start["version"], "3.32");
    for (const json& event : with_channel.events) {
        if (event["event"] == "phase" && event["phase"] != "identify" &&
            event["phase"] != "erase") {
            EXPECT_EQ(event.value("file", ""), row.file) << event;
        }
    }
    const json* result = first_event(with_channel.events, "result");
    ASSERT_NE(result, nullptr);
    EXPECT_EQ((*result)["ok"], true);
    EXPECT_EQ((*result)["fatal"], false);
    EXPECT_EQ((*result)["message"], row.message);
    // The text shows the message as one of its lines (the programming counter's
    // backspaces aside).
    if (*row.message != '\0') {
        EXPECT_NE(with_channel.out.find(row.message), std::string::npos);
    }
    EXPECT_EQ(with_channel.events.back(), json({{"event", "end"}, {"status", 0}}));
    expect_progress_whole(with_channel.events, row.bank_bytes);
    // Lines, each one compact object.
    EXPECT_EQ(with_channel.raw_events.back(), '\n');
    EXPECT_EQ(with_channel.raw_events.find(": "), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(
    Operations, EveryOperation,
    ::testing::Values(
        OperationCase{"save", rom_cart, with(CART, {"--", "-s", "out"}),
                      "start header phase:save progress result end", "out.gb", "Checksum OK",
                      0x4000},
        OperationCase{"verify", rom_cart, with(CART, {"--", "-v", "cart.gb"}),
                      "start header phase:verify progress result end", "cart.gb", "verify ok !",
                      0x4000},
        OperationCase{"backup", rom_cart, with(CART, {"--", "-b", "copy"}),
                      "start header phase:backup progress result end", "copy.sav", "", 0x2000},
        OperationCase{"restore", rom_cart, with(CART, {"--", "-r", "game"}),
                      "start header phase:restore progress result end", "game.sav", "", 0x2000},
        OperationCase{"compare", rom_cart, with(CART, {"--", "-f", "game"}),
                      "start header phase:compare progress result end", "game.sav", "verify ok !",
                      0x2000},
        OperationCase{"fill", rom_cart, with(CART, {"--", "-o", "7"}),
                      "start header phase:fill progress result end", "", "", 0x2000},
        OperationCase{"module",
                      module_cart,
                      {"--module64", "module.bin", "--", "-c", "all"},
                      "start phase:module progress result end",
                      "all.gb",
                      "",
                      0x4000},
        OperationCase{"dump", rom_cart, with(CART, {"--", "-d", "1"}),
                      "start phase:dump result end", "", "", 0},
        OperationCase{"program",
                      image_only,
                      {"--flash", "AM29F040", "--", "-p", "game"},
                      "start header phase:identify chip phase:erase phase:program progress "
                      "result end",
                      "game.gb",
                      "32768 bytes programmed !",
                      0x4000},
        OperationCase{"program_nintendo",
                      image_only,
                      {"--nintendo-flash", "1", "--", "-p", "game"},
                      "start header phase:identify chip phase:erase progress phase:program "
                      "progress phase:verify progress result end",
                      "game.gb",
                      "32768 bytes programmed !",
                      0},
        OperationCase{"program_nintendo_short",
                      short_image,
                      {"--nintendo-flash", "1", "--", "-p", "game"},
                      "start header phase:identify chip phase:erase progress phase:program "
                      "progress phase:verify progress result end",
                      "game.gb",
                      "2048 bytes programmed !",
                      0},
        OperationCase{"erase",
                      nothing,
                      {"--flash", "AM29F040", "--", "-e", "0"},
                      "start phase:erase result end",
                      "",
                      "Erasing GameBoy cartridge...ok",
                      0}),
    [](const ::testing::TestParamInfo<OperationCase>& row) { return std::string(row.param.name); });

TEST(ProgressChannel, HeaderHoldsEveryValueTheAnalysisPrints) {
    const ChildRun run = run_with_channel(rom_cart, with(CART, {"--", "-a"}));
    ASSERT_EQ(run.status, 0);
    ASSERT_EQ(shape(run.events), "start header end");
    const json& header = run.events[1];
    EXPECT_EQ(header["source"], "cartridge");
    EXPECT_FALSE(header.contains("file"));
    EXPECT_EQ(header["title"], "CHANNEL");
    EXPECT_EQ(header["licensee"], "Nintendo");
    EXPECT_EQ(header["licensee_code"], "01");
    EXPECT_EQ(header["cgb"], "");
    EXPECT_EQ(header["sgb"], false);
    EXPECT_EQ(header["destination"], "Non-Japanese Game");
    EXPECT_EQ(header["type_code"], 0x1B);
    EXPECT_EQ(header["type"], "ROM+MBC5+SRAM(Battery)");
    EXPECT_EQ(header["rom_code"], 3);
    EXPECT_EQ(header["rom_bytes"], 256 * 1024);
    EXPECT_EQ(header["ram_code"], 3);
    EXPECT_EQ(header["ram_bytes"], 32 * 1024);
    std::string logo;
    for (uint8_t byte : LOGO) {
        char digits[3];
        std::snprintf(digits, sizeof digits, "%02x", byte);
        logo += digits;
    }
    EXPECT_EQ(header["logo"], logo);
    EXPECT_EQ(header["logo_ok"], true);
    EXPECT_EQ(header["header_checksum_ok"], true);
    EXPECT_EQ(header["global_checksum_ok"], nullptr);
    EXPECT_EQ(header["clock"], nullptr);
    // The lines the text shows for those values.
    for (const char* line :
         {"Game name     : CHANNEL\n", "Licencee      : Nintendo\n",
          "              : Non-Japanese Game\n", "Cartridge type: 27(ROM+MBC5+SRAM(Battery))\n",
          "ROM size      : 3(256 kB)\n", "RAM size      : 3(32 kB)\n"}) {
        EXPECT_NE(run.out.find(line), std::string::npos) << line;
    }
}

TEST(ProgressChannel, HeaderOfAFileAndOfAClockCartridge) {
    // The demo cartridge has its clock; its header has no logo. The file's header comes
    // with its chip size line, the clock still from the cartridge.
    auto demo = [](const TempDir& dir) {
        write_bytes(dir.file("demo.gb"), sim::demo_rom());
        std::vector<uint8_t> bad = sim::demo_rom();
        bad[0x14D] ^= 0xFF;
        bad[0x143] = 0xC0;
        bad[0x146] = 3;
        write_bytes(dir.file("bad.gb"), bad);
    };
    const ChildRun run = run_with_channel(demo, {"--rtc", "13:45:07:300", "--", "-a", "bad.gb"});
    ASSERT_EQ(run.status, 0);
    ASSERT_EQ(shape(run.events), "start header end");
    const json& header = run.events[1];
    EXPECT_EQ(header["source"], "file");
    EXPECT_EQ(header["file"], "bad.gb");
    EXPECT_EQ(header["chip_bytes"], 128 * 1024);
    EXPECT_EQ(header["cgb"], "Color GameBoy Game, will not run on old GameBoy");
    EXPECT_EQ(header["sgb"], true);
    EXPECT_EQ(header["type_code"], 0x10);
    EXPECT_EQ(header["logo_ok"], false);
    EXPECT_EQ(header["header_checksum_ok"], false);
    // The clock runs through the start-up wait: the event holds what the line shows.
    const std::size_t line = run.out.find("Cartridge time: ");
    ASSERT_NE(line, std::string::npos);
    int hours = 0;
    int minutes = 0;
    int seconds = 0;
    int day = 0;
    ASSERT_EQ(std::sscanf(run.out.c_str() + line,
                          "Cartridge time: %d:%d:%d HH:MM:SS   day %d of the year", &hours,
                          &minutes, &seconds, &day),
              4);
    EXPECT_EQ(hours, 13);
    EXPECT_EQ(day, 300);
    EXPECT_EQ(header["clock"],
              json({{"hours", hours}, {"minutes", minutes}, {"seconds", seconds}, {"day", day}}));
    EXPECT_NE(run.out.find("Chip size     : 1048576 bits (131072 bytes)\n"), std::string::npos);
}

TEST(ProgressChannel, ChipEventNamesWhatTheTextNames) {
    const ChildRun run =
        run_with_channel(image_only, {"--flash", "AM29F040", "--we", "wr", "--", "-p", "game"});
    ASSERT_EQ(run.status, 0) << run.out;
    const json* chip = first_event(run.events, "chip");
    ASSERT_NE(chip, nullptr);
    EXPECT_EQ(*chip, json({{"event", "chip"},
                           {"maker", "AMD or TI"},
                           {"device", "29F040 with new programming mode"},
                           {"maker_code", 0x01},
                           {"device_code", 0xA4}}));
    EXPECT_NE(run.out.find("Manufacturer  : AMD or TI\n"), std::string::npos);
    EXPECT_NE(run.out.find("DeviceType    : 29F040 with new programming mode\n"),
              std::string::npos);
}

TEST(ProgressChannel, LineTestStepsFollowItsSections) {
    const ChildRun run = run_with_channel(nothing, {"--keys", std::string(14, 'x'), "--", "-t"});
    ASSERT_EQ(run.status, 0);
    const std::vector<std::pair<std::string, std::string>> sections{
        {"d0-d7", "Check pins <22 up to 29> of GB connector"},
        {"a0-a7", "Check pins <6 up to 13> of GB connector"},
        {"a8-a15", "Check pins <14 up to 21> of GB connector"},
        {"cs", "check pin <5> of GB connector"},
        {"rd", "check pin <4> of GB connector"},
        {"wr", "check pin <3> of GB connector"},
        {"audio-in", "check pin <31> of GB connector"}};
    std::vector<json> expected{{{"event", "phase"}, {"phase", "line-test"}}};
    for (const auto& [step, pins] : sections) {
        for (const char* lines : {"low", "high"}) {
            expected.push_back({{"event", "phase"},
                                {"phase", "line-test"},
                                {"step", step},
                                {"lines", lines},
                                {"pins", pins}});
        }
    }
    ASSERT_GE(run.events.size(), expected.size() + 3);
    EXPECT_EQ(std::vector<json>(run.events.begin() + 1,
                                run.events.begin() + 1 + static_cast<long>(expected.size())),
              expected);
    EXPECT_EQ(run.events[expected.size() + 1]["message"], "Test complete !");
}

TEST(ProgressChannel, AFatalEndReportsTheProgramsMessage) {
    struct Case {
        std::vector<std::string> args;
        const char* message;
        bool cartridge_unfinished;  // the run says so on standard error, and as a notice
    };
    const std::vector<Case> cases{
        {with(CART, {"--", "-v", "other.gb"}), "verify failed !", false},
        {with(CART, {"--", "-r", "missing"}), "Error opening file missing.sav", false},
        {{"--fault", "erase-fail", "--flash", "AM29F040", "--", "-e", "0"},
         "Erasing GameBoy cartridge...Cartridge erase failed!",
         true},
    };
    auto setup = [](const TempDir& dir) {
        rom_cart(dir);
        write_bytes(
            dir.file("other.gb"),
            sim::make_rom({.title = "OTHER", .cart_type = 0x1B, .rom_code = 3, .ram_code = 3}));
    };
    const std::string unfinished =
        "The cartridge is now erased or partly programmed: program it again";
    for (const Case& c : cases) {
        const ChildRun run = run_with_channel(setup, c.args);
        EXPECT_EQ(run.status, 1);
        std::vector<json> tail{
            {{"event", "result"}, {"ok", false}, {"message", c.message}, {"fatal", true}}};
        if (c.cartridge_unfinished) {
            tail.push_back({{"event", "notice"}, {"message", unfinished}});
            EXPECT_NE(run.err.find(unfinished + "\n"), std::string::npos);
        }
        tail.push_back({{"event", "end"}, {"status", 1}});
        ASSERT_GE(run.events.size(), tail.size());
        EXPECT_EQ(
            std::vector<json>(run.events.end() - static_cast<long>(tail.size()), run.events.end()),
            tail);
        EXPECT_NE(run.out.find(c.message), std::string::npos);
    }
}

TEST(ProgressChannel, WarningsAreResultsThatDoNotEndTheRun) {
    auto bad_sum = [](const TempDir& dir) {
        std::vector<uint8_t> rom = logo_cart();
        rom[0x14F] ^= 0x01;
        write_bytes(dir.file("cart.gb"), rom);
    };
    const ChildRun run = run_with_channel(
        bad_sum, {"--rom", "cart.gb", "--mapper", "mbc5", "--", "-s", "out", "-b", "none"});
    ASSERT_EQ(run.status, 0);
    std::vector<json> results;
    for (const json& event : run.events) {
        if (event["event"] == "result") results.push_back(event);
    }
    ASSERT_EQ(results.size(), 2u);
    EXPECT_EQ(results[0]["ok"], false);
    EXPECT_EQ(results[0]["fatal"], false);
    EXPECT_EQ(results[0]["message"].get<std::string>().rfind("Warning: checksum is wrong", 0), 0u);
}

// Settings that name no channel leave the run as it is and write nowhere: no number, a
// standard stream, a descriptor that is closed or open for reading only.
TEST(ProgressChannel, SettingsThatNameNoChannelAreIgnored) {
    const std::vector<std::string> args = with(CART, {"--", "-b", "copy"});
    const ChildRun plain = run_without_channel(rom_cart, args);
    for (const char* setting :
         {"", "abc", "3x", "+3", "-3", " 3", "0", "1", "2", "99", "99999999999999999999", "3"}) {
        TempDir dir;
        rom_cart(dir);
        // "3" is open, but for reading only.
        const int fd = open(dir.file("cart.gb").c_str(), O_RDONLY);
        const std::string before = read_text(dir.file("cart.gb"));
        const ChildRun run = run_in(dir, args, setting, fd);
        close(fd);
        EXPECT_EQ(run.status, 0) << setting;
        EXPECT_EQ(run.out, plain.out) << setting;
        EXPECT_EQ(run.err, plain.err) << setting;
        EXPECT_EQ(read_text(dir.file("cart.gb")), before) << setting;
    }
}

// The window went away: the pipe has no reader. The run goes on to its end as without the
// channel, and the signal the write raised is not taken for one that stops the run.
TEST(ProgressChannel, AReaderThatWentAwayChangesNothing) {
    const std::vector<std::string> args = with(CART, {"--", "-s", "out", "-b", "copy"});
    const ChildRun plain = run_without_channel(rom_cart, args);
    TempDir dir;
    rom_cart(dir);
    int ends[2];
    ASSERT_EQ(pipe(ends), 0);
    close(ends[0]);
    const ChildRun run = run_in(dir, args, "3", ends[1]);
    close(ends[1]);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, plain.out);
    EXPECT_EQ(run.err, plain.err);
    EXPECT_EQ(read_bytes(dir.file("out.gb")), logo_cart());
}

TEST(ProgressChannel, ASignalEndsWithItsStatus) {
    TempDir dir;
    write_bytes(dir.file("big.gb"),
                sim::make_rom({.title = "BIG", .cart_type = 0x19, .rom_code = 7}));
    int ends[2];
    ASSERT_EQ(pipe(ends), 0);
    const pid_t pid =
        spawn_sim(dir.path(), {"--rom", "big.gb", "--", "-s", "copy", "-s", "copy2"}, "3", ends[1]);
    close(ends[1]);
    ASSERT_GT(pid, 0);
    // Read until the save is under way, then stop it as a window's Cancel does.
    std::string text;
    char buffer[4096];
    bool interrupted = false;
    ssize_t n = 0;
    while ((n = read(ends[0], buffer, sizeof buffer)) > 0) {
        text.append(buffer, static_cast<std::size_t>(n));
        if (!interrupted && text.find("\"progress\"") != std::string::npos) {
            kill(pid, SIGINT);
            interrupted = true;
        }
    }
    close(ends[0]);
    EXPECT_EQ(wait_status(pid), 128 + SIGINT);
    const std::vector<json> events = parse_events(text);
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.back(), json({{"event", "end"}, {"status", 128 + SIGINT}}));
    EXPECT_EQ(first_event(events, "result"), nullptr);
}

// The five programs' own mains: run without privilege they cannot reach an interface, and
// say so on the channel as in their text.
TEST(ProgressChannel, EveryProgramReportsItsRun) {
    for (const Deliverable& row : DELIVERABLES) {
        TempDir dir;
        open_to_unprivileged(dir.path(), true);
        const std::string program = "vorpelt-" + std::string(row.name);
        const std::string events = dir.file("events.jsonl");
        const CommandResult run = run_command(
            unprivileged_prefix() + "sh -c " +
            shell_quote("VORPELT_PROGRESS_FD=3 " + shell_quote(unprivileged_program(program)) +
                        " -a 3>" + shell_quote(events)));
        ASSERT_EQ(run.status, 1) << program << run.out << run.err;
        const std::vector<json> got = parse_events(read_text(events));
        ASSERT_EQ(shape(got), "start result end") << program;
        EXPECT_EQ(got[0]["program"], program);
        EXPECT_EQ(got[0]["interface"], row.name);
        EXPECT_EQ(got[0]["simulated"], false);
        EXPECT_EQ(got[1]["fatal"], true);
        const std::string message = got[1]["message"];
        EXPECT_FALSE(message.empty()) << program;
        EXPECT_NE((run.out + run.err).find(message), std::string::npos) << program;
        EXPECT_EQ(got[2]["status"], 1);
    }
}

// A pipe whose reader takes nothing: filled up to its last byte, with line feeds that a
// later reader skips. Its descriptions stay blocking, as a caller's would be.
void fill_pipe(int write_end) {
    const int flags = fcntl(write_end, F_GETFL);
    ASSERT_EQ(fcntl(write_end, F_SETFL, flags | O_NONBLOCK), 0);
    const std::string line_feeds(4096, '\n');
    while (write(write_end, line_feeds.data(), line_feeds.size()) > 0) {
    }
    while (write(write_end, "\n", 1) > 0) {
    }
    ASSERT_EQ(fcntl(write_end, F_SETFL, flags), 0);
}

// The events behind the filling.
std::vector<json> read_events_to_end(int read_end) {
    std::string text;
    char buffer[4096];
    for (ssize_t n; (n = read(read_end, buffer, sizeof buffer)) > 0;)
        text.append(buffer, static_cast<std::size_t>(n));
    text.erase(0, text.find_first_not_of('\n'));
    return parse_events(text);
}

// The run's exit status; one stuck for good is ended by the test, which then fails.
int wait_for_end(pid_t pid) {
    int status = 0;
    if (!eventually([&] { return waitpid(pid, &status, WNOHANG) != 0; })) {
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
        return -1;
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A temporary file of a save in folder; with bytes in it when asked.
bool any_temporary(const std::string& folder, bool with_bytes = false) {
    return std::ranges::any_of(std::filesystem::directory_iterator(folder), [&](const auto& entry) {
        return entry.path().filename().string().rfind(".vorpelt-", 0) == 0 &&
               (!with_bytes || std::filesystem::file_size(entry.path()) > 0);
    });
}

// A 4 MB save, held before its first access, whose channel is a pipe already full; the
// save's pid (or -1), and the pipe's reading end in reader.
pid_t held_save_into_full_pipe(const TempDir& dir, SimHold& hold, int& reader) {
    write_bytes(dir.file("big.gb"),
                sim::make_rom({.title = "BIG", .cart_type = 0x19, .rom_code = 7, .seed = 3}));
    int ends[2];
    if (pipe(ends) != 0) return -1;
    fill_pipe(ends[1]);
    const pid_t pid =
        spawn_sim(dir.path(), {"--rom", "big.gb", "--", "-s", "copy"}, "3", ends[1], &hold);
    close(ends[1]);
    reader = ends[0];
    if (pid > 0) hold.keep_own_ends();
    return pid;
}

// The window hangs and reads nothing more: the run still ends, by itself or at Ctrl-C,
// with no temporary file left.
TEST(ProgressChannel, AFullPipeNobodyReadsNeverHoldsTheRun) {
    for (const int signal : {0, SIGINT}) {
        SCOPED_TRACE(signal);
        TempDir dir;
        SimHold hold;
        int reader = -1;
        const pid_t pid = held_save_into_full_pipe(dir, hold, reader);
        ASSERT_GT(pid, 0);
        if (signal != 0) {
            EXPECT_TRUE(hold.run_until([&] { return any_temporary(dir.path(), true); }));
            kill(pid, signal);
        }
        hold.run_on(0);
        EXPECT_EQ(wait_for_end(pid), signal == 0 ? 0 : 128 + signal);
        close(reader);
        EXPECT_FALSE(any_temporary(dir.path()));
        if (signal == 0) {
            EXPECT_TRUE(read_bytes(dir.file("copy.gb")) == read_bytes(dir.file("big.gb")));
        }
    }
}

// A reader that falls behind and catches up later loses progress at most: the start, the
// result and the end all come, whole lines in order, and the last progress is the whole.
TEST(ProgressChannel, AReaderThatLagsStillGetsStartResultAndEnd) {
    TempDir dir;
    SimHold hold;
    int reader = -1;
    const pid_t pid = held_save_into_full_pipe(dir, hold, reader);
    ASSERT_GT(pid, 0);
    // The reader catches up only once the save is under way.
    EXPECT_TRUE(hold.run_until([&] { return any_temporary(dir.path(), true); }));
    hold.run_on(0);
    const std::vector<json> events = read_events_to_end(reader);
    close(reader);
    EXPECT_EQ(wait_for_end(pid), 0);
    ASSERT_GE(events.size(), 4u);
    EXPECT_EQ(events.front()["event"], "start");
    EXPECT_EQ(events.back(), json({{"event", "end"}, {"status", 0}}));
    const json* result = first_event(events, "result");
    ASSERT_NE(result, nullptr);
    EXPECT_EQ((*result)["ok"], true);
    const json* last_progress = nullptr;
    for (const json& event : events) {
        if (event["event"] == "progress") last_progress = &event;
    }
    ASSERT_NE(last_progress, nullptr);
    EXPECT_EQ((*last_progress)["done"], 4 * 1024 * 1024);
}

// The line of /proc/PID/status that starts with label, without it.
std::string status_line(pid_t pid, const std::string& label) {
    std::istringstream lines(read_text("/proc/" + std::to_string(pid) + "/status"));
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind(label, 0) == 0) return line.substr(label.size());
    }
    return {};
}

// The system call a process waits in, -1 while it runs or once it has gone.
long waiting_in(pid_t pid) {
    const std::string text = read_text("/proc/" + std::to_string(pid) + "/syscall");
    if (text.empty() || text[0] < '0' || text[0] > '9') return -1;
    return std::stol(text);
}

// A copy installed with the port capability, run by an unprivileged user whose channel is a
// pipe that takes nothing: the first time the program waits on the channel, it holds no
// privilege any more. The ports are refused on this machine (as they are to the plain
// programs), so it then says so on the channel and ends with status 1.
TEST(ProgressChannel, ACapabilityCopyWritesNothingWhileItHoldsItsPrivileges) {
    if (geteuid() != 0) GTEST_SKIP() << "installing a capability needs root";
#if defined(__x86_64__) || defined(__i386__)
    if (ioperm(0x210, 8, 1) == 0) {
        ioperm(0x210, 8, 0);
        GTEST_SKIP() << "this machine grants port access: the card's ports would be driven";
    }
#endif
    TempDir dir;
    open_to_unprivileged(dir.path(), true);
    const std::string copy = dir.file("vorpelt-io48");
    ASSERT_EQ(run_command("cp " + shell_quote(binary_dir() + "/vorpelt-io48") + " " +
                          shell_quote(copy) + " && setcap cap_sys_rawio+ep " + shell_quote(copy))
                  .status,
              0);
    int ends[2];
    ASSERT_EQ(pipe(ends), 0);
    fill_pipe(ends[1]);
    const std::string err = dir.file("err.txt");
    const pid_t pid = fork();
    if (pid == 0) {
        const int err_fd = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (err_fd < 0 || dup2(err_fd, STDERR_FILENO) < 0 || dup2(ends[1], CHANNEL_FD) < 0 ||
            setgroups(0, nullptr) != 0 ||
            setresgid(unprivileged_gid(), unprivileged_gid(), unprivileged_gid()) != 0 ||
            setresuid(unprivileged_uid(), unprivileged_uid(), unprivileged_uid()) != 0)
            _exit(120);
        setenv(VARIABLE, "3", 1);
        execl(copy.c_str(), copy.c_str(), "-a", static_cast<char*>(nullptr));
        _exit(121);
    }
    close(ends[1]);
    ASSERT_GT(pid, 0);
    EXPECT_TRUE(eventually([&] {
        const long call = waiting_in(pid);
        return call == SYS_write || call == SYS_ppoll || call == SYS_poll;
    }));
    EXPECT_EQ(status_line(pid, "CapEff:\t"), "0000000000000000");
    EXPECT_EQ(status_line(pid, "CapPrm:\t"), "0000000000000000");
    const std::vector<json> events = read_events_to_end(ends[0]);
    close(ends[0]);
    EXPECT_EQ(wait_for_end(pid), 1);
    ASSERT_EQ(shape(events), "start result end") << read_text(err);
    EXPECT_EQ(events[1]["fatal"], true);
    EXPECT_NE(read_text(err).find(events[1]["message"].get<std::string>()), std::string::npos);
}

}  // namespace
}  // namespace vorpelt::testing
