// SPDX-License-Identifier: MIT
// vorpelt-sim's own command line: what it accepts, and that anything else is refused
// before the machine runs.
#include "programs/sim/sim_options.h"

#include <gtest/gtest.h>

#include <set>
#include <sstream>

#include "programs/deliverables.h"
#include "sim/carts/cart_factory.h"
#include "sim/chips/jedec_chips.h"
#include "tests/support/build_paths.h"
#include "tests/support/shell_command.h"
#include "tests/support/sim_run.h"

namespace vorpelt::simhost {
namespace {

bool parse(const std::vector<std::string>& args, SimOptions& options, std::string& error) {
    std::vector<const char*> argv{"vorpelt-sim"};
    for (const std::string& arg : args)
        argv.push_back(arg.c_str());
    return parse_sim_options(static_cast<int>(argv.size()), argv.data(), options, error);
}

TEST(SimOptions, AcceptsTheDocumentedOptions) {
    SimOptions options;
    std::string error;
    ASSERT_TRUE(parse({"--interface",
                       "lptb",
                       "--lpt",
                       "2=0x278",
                       "--lpt",
                       "1=0",
                       "--attach",
                       "2",
                       "--rom",
                       "g.gb",
                       "--mapper",
                       "mbc5",
                       "--sram",
                       "g.sav",
                       "--rtc",
                       "23:59:58:511",
                       "--fault",
                       "pull-after:100",
                       "--fault",
                       "erase-fail",
                       "--fault",
                       "slow-erase",
                       "--other-reading",
                       "sharp-bit2",
                       "--other-reading",
                       "amd-a14",
                       "--keys",
                       "abc",
                       "--trace",
                       "t.txt",
                       "--vcd",
                       "w.vcd",
                       "--vcd-from",
                       "0x10",
                       "--vcd-count",
                       "25",
                       "--vcd-lines-only",
                       "--hw-time",
                       "--",
                       "-s",
                       "x"},
                      options, error))
        << error;
    EXPECT_EQ(options.deliverable, &deliverable_named("lptb"));
    EXPECT_EQ(options.lpt[0], 0);
    EXPECT_EQ(options.lpt[1], 0x278);
    EXPECT_EQ(options.attach, 2);
    EXPECT_EQ(options.mapper, sim::Mapper::MBC5);
    EXPECT_EQ((*options.rtc)[3], 511u);
    ASSERT_EQ(options.faults.size(), 3u);
    EXPECT_EQ(options.faults[0].arg, 100u);
    EXPECT_EQ(options.faults[2].kind, FaultKind::SLOW_ERASE);
    EXPECT_EQ(options.other_readings,
              (std::vector<OtherReading>{OtherReading::SHARP_BIT2, OtherReading::AMD_A14}));
    EXPECT_TRUE(options.hw_time);
    EXPECT_EQ(options.vcd, "w.vcd");
    EXPECT_EQ(options.vcd_from, 16u);
    EXPECT_EQ(options.vcd_count, 25u);
    EXPECT_TRUE(options.vcd_lines_only);
    EXPECT_EQ(options.program_args, (std::vector<std::string>{"vorpelt-lptb", "-s", "x"}));
}

TEST(SimOptions, RefusesUnknownOptionsAndBadValues) {
    const std::vector<std::vector<std::string>> bad{
        {"--bogus"},
        {"--interface", "usb"},
        {"--interface"},
        {"--lpt", "5=0x378"},
        {"--lpt", "0=0x378"},
        {"--lpt", "1:0x378"},
        {"--lpt", "1=0x10000"},
        {"--lpt", "1=378h"},
        {"--attach", "0"},
        {"--mapper", "mbc7"},
        {"--rtc", "24:00:00:0"},
        {"--rtc", "1:2:3"},
        {"--rtc", "1:2:3:512"},
        {"--flash", "AM29F999"},
        {"--we", "cs"},
        {"--nintendo-flash", "3"},
        {"--xc-mode", "ecp"},
        {"--fault", "melt"},
        {"--fault", "stuck-byte"},
        {"--fault", "never-ready:5"},
        {"--fault", "slow-erase:1"},
        {"--other-reading", "sharp"},
        {"--other-reading"},
        {"--fault", "pull-after:-1"},
        {"--vcd", ""},
        {"--vcd-from", "-1"},
        {"--vcd-from", "ten"},
        {"--vcd-count", "0"},
        {"--vcd-lines-only=1"},
        {"--rom", "a.gb", "--no-cart"},
        {"--flash", "AM29F040", "--nintendo-flash", "1"},
        {"--flash", "AM29F040", "--erase-time", "4294967296"},
        {"--flash", "AM29F040", "--erase-time", "1.5"},
        {"--nintendo-flash", "1", "--erase-time", "5"},  // only the own cartridge's chip
        {"--io-cycle", "0"},
        {"--io-cycle", "1000000001"},
        {"-a"},
        {"-ha"},
        {"--no-cart=1"},
        {"--rom="},
        {"--interface=usb"},
        {"word", "--", "-a"},
        {"--keys", "--", "-a"},  // "--" taken as the keys: -a is then no simulator option
    };
    for (const auto& args : bad) {
        SimOptions options;
        std::string error;
        EXPECT_FALSE(parse(args, options, error)) << args[0];
        EXPECT_FALSE(error.empty());
    }
}

TEST(SimOptions, ValuesMayFollowAnEqualsSign) {
    SimOptions options;
    std::string error;
    ASSERT_TRUE(
        parse({"--interface=xc", "--lpt=2=0x278", "--keys=", "--", "-d", "1"}, options, error))
        << error;
    EXPECT_EQ(options.deliverable, &deliverable_named("xc"));
    EXPECT_EQ(options.lpt[1], 0x278);
    EXPECT_EQ(options.keys, "");
    EXPECT_EQ(options.program_args, (std::vector<std::string>{"vorpelt-xc", "-d", "1"}));
}

TEST(SimOptions, EraseTimeIsInMillisecondsAndMayBeNone) {
    for (const auto& [word, ms] :
         {std::pair{"0", 0u}, {"0x10", 16u}, {"4294967295", 4294967295u}}) {
        SimOptions options;
        std::string error;
        ASSERT_TRUE(parse({"--erase-time", word, "--flash", "AM29F040"}, options, error)) << error;
        EXPECT_EQ(options.erase_ms, ms) << word;
    }
}

TEST(SimOptions, IoCycleSetsAPortAccessTime) {
    SimOptions options;
    std::string error;
    EXPECT_EQ(options.timing.io_cycle_ns, 1000u);
    ASSERT_TRUE(parse({"--io-cycle", "0x100", "--no-cart"}, options, error)) << error;
    EXPECT_EQ(options.timing.io_cycle_ns, 256u);
}

TEST(SimOptions, ErrorsNameWhatWasWrong) {
    const std::pair<std::vector<std::string>, std::string> cases[] = {
        {{"--bogus"}, "unknown option '--bogus'"},
        {{"-ha"}, "unknown option '-a'"},
        {{"--trace"}, "option --trace needs a value"},
        {{"--hw-time=yes"}, "option --hw-time takes no value"},
        {{"--mapper", "mbc7"}, "bad value for --mapper: 'mbc7'"},
        {{"--erase-time", "5"}, "--erase-time is for the chip of --flash"},
        {{"--flash", "AM29F040", "--erase-time", "5", "--fault", "slow-erase"},
         "--erase-time and --fault slow-erase both set the erase time: choose one"},
    };
    for (const auto& [args, message] : cases) {
        SimOptions options;
        std::string error;
        EXPECT_FALSE(parse(args, options, error));
        EXPECT_EQ(error, message);
    }
}

// A user who mistypes a chip sees which ones there are.
TEST(SimOptions, BadFlashChipListsTheChips) {
    SimOptions options;
    std::string error;
    ASSERT_FALSE(parse({"--flash", "AM29F999"}, options, error));
    for (const char* chip :
         {"AM29F010", "AM29F040", "AT49F040T", "W29C040", "MX29F1610", "UNKNOWN-ID"})
        EXPECT_NE(error.find(chip), std::string::npos) << chip;
}

// One line per option, each naming the option and saying something after it.
TEST(SimOptions, HelpHasOneLinePerOption) {
    std::istringstream usage(sim_usage());
    std::string line;
    std::getline(usage, line);
    EXPECT_EQ(line, "usage: vorpelt-sim [simulator options] -- [vorpelt options]");
    std::set<std::string> named;
    while (std::getline(usage, line)) {
        ASSERT_EQ(line.rfind("  --", 0), 0u) << line;
        const std::string name = line.substr(2, line.find(' ', 2) - 2);
        EXPECT_TRUE(named.insert(name).second) << name;
        EXPECT_GT(line.find_first_not_of(' ', line.find("  ", 4)), line.find("  ", 4)) << line;
    }
    for (const char* option : {"--interface", "--rom", "--flash", "--fault", "--help", "--version"})
        EXPECT_TRUE(named.count(option)) << option;
}

TEST(SimOptions, HelpAndVersionEndAtOnce) {
    const std::string sim = testing::shell_quote(testing::binary_dir() + "/vorpelt-sim");
    const testing::CommandResult help = testing::run_command(sim + " --rom=missing.gb --help");
    EXPECT_EQ(help.status, 0);
    EXPECT_EQ(help.out, sim_usage());
    const testing::CommandResult version = testing::run_command(sim + " --version");
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out.rfind("vorpelt-sim ", 0), 0u);
}

// What --list prints is what the options take: each line one word its option accepts,
// and as many as the table has rows (the window builds its choices from these lines).
TEST(SimOptions, ListPrintsTheWordsEachOptionTakes) {
    const std::string sim = testing::binary_dir() + "/vorpelt-sim";
    struct Case {
        const char* list;
        const char* option;
        std::size_t rows;
    };
    const Case cases[] = {
        {"chips", "--flash", sim::JEDEC_CHIPS.size()},
        {"mappers", "--mapper", sim::MAPPER_NAMES.size()},
        {"interfaces", "--interface", DELIVERABLES.size()},
    };
    for (const Case& c : cases) {
        const testing::CommandResult run = testing::run_command(sim + " --list " + c.list);
        EXPECT_EQ(run.status, 0) << c.list;
        std::istringstream lines(run.out);
        std::set<std::string> words;
        for (std::string word; std::getline(lines, word);) {
            SimOptions options;
            std::string error;
            EXPECT_TRUE(parse({c.option, word}, options, error)) << c.option << ' ' << word;
            EXPECT_TRUE(words.insert(word).second) << word;
        }
        EXPECT_EQ(words.size(), c.rows) << c.list << ":\n" << run.out;
    }
    SimOptions options;
    std::string error;
    EXPECT_FALSE(parse({"--list", "boards"}, options, error));
}

TEST(SimOptions, BadOptionEndsWithStatusTwoBeforeAnythingRuns) {
    const testing::SimRunResult run = testing::run_sim({"--interface", "usb", "--", "-a"}, true);
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.trace, "");
}

TEST(SimOptions, WithoutSeparatorTheProgramRunsWithNoOptions) {
    SimOptions options;
    std::string error;
    ASSERT_TRUE(parse({"--no-cart"}, options, error));
    EXPECT_EQ(options.program_args, (std::vector<std::string>{"vorpelt-lpt"}));
}

// vorpelt-sim runs a deliverable by the name of its row: --interface takes each row's
// name, runs that row's program, and --help offers the names in the table's order.
TEST(SimOptions, InterfaceWordsAreTheDeliverables) {
    std::string offered;
    for (const Deliverable& row : DELIVERABLES) {
        SimOptions options;
        std::string error;
        ASSERT_TRUE(parse({"--interface", std::string(row.name), "--", "-a"}, options, error))
            << error;
        EXPECT_EQ(options.deliverable, &row);
        EXPECT_EQ(options.program_args[0], "vorpelt-" + std::string(row.name));
        offered += (offered.empty() ? "" : "|") + std::string(row.name);
    }
    EXPECT_NE(sim_usage().find("  --interface " + offered + "  "), std::string::npos)
        << sim_usage();
    SimOptions options;
    std::string error;
    EXPECT_FALSE(parse({"--interface", "lpt2"}, options, error));
}

}  // namespace
}  // namespace vorpelt::simhost
