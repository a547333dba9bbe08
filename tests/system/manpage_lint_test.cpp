// SPDX-License-Identifier: MIT
// The manual pages render without a single warning, say what the programs take, and
// every example command they show works.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "programs/deliverables.h"
#include "programs/sim/sim_options.h"
#include "sim/carts/cart_factory.h"
#include "sim/chips/jedec_chips.h"
#include "tests/support/build_paths.h"
#include "tests/support/deliverable_programs.h"
#include "tests/support/shell_command.h"
#include "tests/support/sim_run.h"
#include "tests/support/temp_dir.h"

namespace vorpelt::testing {
namespace {

const std::string DOCS = source_dir() + "/docs/";

const std::vector<std::string> PROGRAMS = deliverable_programs();

std::string page(const std::string& name) {
    return read_text(DOCS + name);
}

std::vector<std::string> all_pages() {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(DOCS)) {
        const std::string name = entry.path().filename().string();
        if (name.size() > 2 && name[name.size() - 2] == '.' && name.back() >= '1' &&
            name.back() <= '9')
            names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    return names;
}

// roff writes a dash in an option as "\-".
std::string roff(const std::string& option) {
    std::string escaped;
    for (char c : option)
        escaped += c == '-' ? std::string("\\-") : std::string(1, c);
    return escaped;
}

// The first word of every bold line (.B, .BI, .BR): the items the page describes.
std::set<std::string> bold_words(const std::string& text) {
    std::set<std::string> words;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream fields(line);
        std::string macro;
        std::string word;
        if (fields >> macro >> word && (macro == ".B" || macro == ".BI" || macro == ".BR"))
            words.insert(word);
    }
    return words;
}

void expect_option_entries(const std::string& name, const std::string& letters) {
    const std::set<std::string> entries = bold_words(page(name));
    for (char letter : letters) {
        EXPECT_TRUE(entries.count(roff(std::string("-") + letter))) << name << ": -" << letter;
    }
}

TEST(ManPage, RendersWithoutWarnings) {
    const bool groff = have_tool("groff");
    const bool mandoc = have_tool("mandoc");
    if (!groff && !mandoc) GTEST_SKIP() << "neither groff nor mandoc is installed";
    const std::vector<std::string> names = all_pages();
    EXPECT_EQ(names.size(), PROGRAMS.size() + 3);  // and vorpelt(7), vorpelt-sim, vorpelt-check
    // Each formatter finds faults the other lets pass (mandoc an empty link block).
    std::vector<std::string> linters;
    // -ww turns every warning on; -z renders without output.
    if (groff) linters.emplace_back("groff -ww -z -man ");
    if (mandoc) linters.emplace_back("mandoc -T lint -W warning ");
    for (const std::string& name : names) {
        for (const std::string& linter : linters) {
            std::string command = linter;
            command += shell_quote(DOCS + name);
            const CommandResult run = run_command(command);
            EXPECT_EQ(run.status, 0) << linter << name;
            EXPECT_EQ(run.out + run.err, "") << linter << name;
        }
    }
}

TEST(ManPage, OverviewHasAnEntryForEveryOptionAndProgram) {
    expect_option_entries("vorpelt.7", "abcdeflmnoprstvw");
    const std::string text = page("vorpelt.7");
    const std::set<std::string> entries = bold_words(text);
    for (const std::string& program : PROGRAMS) {
        EXPECT_TRUE(entries.count(program)) << program;
        EXPECT_NE(text.find(".BR " + program + " (1)"), std::string::npos) << program;
    }
    for (const char* section : {".SH EXIT STATUS", ".SH FILES", ".SH EXAMPLES", ".SS Back up first",
                                ".SH SEE ALSO", ".SH BUGS", ".SH COPYRIGHT"}) {
        EXPECT_NE(text.find(section), std::string::npos) << section;
    }
    for (const char* reference : {".BR capabilities (7)", ".BR setcap (8)", "parport"}) {
        EXPECT_NE(text.find(reference), std::string::npos) << reference;
    }
}

// Each program has a page of its own, named as the program, listing its options and
// leading to the overview.
TEST(ManPage, EveryProgramHasItsOwnPage) {
    for (const std::string& program : PROGRAMS) {
        const std::string name = program + ".1";
        const std::string text = page(name);
        ASSERT_FALSE(text.empty()) << name;
        EXPECT_NE(text.find(".SH NAME\n" + program + " \\- "), std::string::npos) << name;
        EXPECT_NE(text.find(".SH SEE ALSO\n.BR vorpelt (7)"), std::string::npos) << name;
        // The GB-Xchanger has no line test.
        expect_option_entries(name,
                              program == "vorpelt-xc" ? "abcdeflmnoprsvw" : "abcdeflmnoprstvw");
    }
}

// Every option the simulator's parser lists in its usage has its entry on the page.
TEST(ManPage, SimulatorPageHasEveryParsedOption) {
    const std::string text = page("vorpelt-sim.1");
    const std::set<std::string> entries = bold_words(text);
    std::istringstream usage(simhost::sim_usage());
    std::string word;
    int options = 0;
    while (usage >> word) {
        if (word.rfind("--", 0) != 0 || word == "--") continue;
        ++options;
        EXPECT_TRUE(entries.count(roff(word))) << word;
    }
    EXPECT_GT(options, 0);
    for (const char* section : {".SH DEMO CARTRIDGE", ".SH TRACE FORMAT", ".SS Faults"}) {
        EXPECT_NE(text.find(section), std::string::npos) << section;
    }
}

// The checker's page: every option of its usage line, its three verdicts, and what the
// exit statuses mean.
// --flash's list of chips is the simulator's chip table, in its order, and no other.
TEST(ManPage, SimulatorPageListsEveryChipOfTheTable) {
    const std::string text = page("vorpelt-sim.1");
    const std::size_t from = text.find("with that chip: ");
    const std::size_t to = text.find(", or UNKNOWN\\-ID", from);
    ASSERT_NE(to, std::string::npos) << "no chip list under --flash";
    std::string listed = text.substr(from + std::string("with that chip: ").size(),
                                     to - from - std::string("with that chip: ").size());
    std::replace(listed.begin(), listed.end(), '\n', ' ');
    std::string table;
    for (const sim::JedecChip& chip : sim::JEDEC_CHIPS) {
        if (chip.name == "UNKNOWN-ID") continue;
        table += (table.empty() ? "" : ", ") + std::string(chip.name);
    }
    EXPECT_EQ(listed, table);
}

// The options whose words come from a table name them on the page in the table's order,
// as --help does: "--mapper none|mbc1|...".
TEST(ManPage, SimulatorPageListsTheWordsOfEachTable) {
    const std::string text = page("vorpelt-sim.1");
    struct Case {
        const char* option;
        std::string words;
    };
    std::string mappers;
    for (const sim::MapperName& row : sim::MAPPER_NAMES)
        mappers += (mappers.empty() ? "" : "|") + std::string(row.word);
    std::string interfaces;
    for (const Deliverable& row : DELIVERABLES)
        interfaces += (interfaces.empty() ? "" : "|") + std::string(row.name);
    const Case cases[] = {{"mapper", mappers}, {"interface", interfaces}};
    for (const Case& c : cases) {
        const std::string entry = ".TP\n.BR \\-\\-" + std::string(c.option) + " \" ";
        const std::size_t at = text.find(entry);
        ASSERT_NE(at, std::string::npos) << "no entry for --" << c.option;
        const std::size_t from = at + entry.size();
        EXPECT_EQ(text.substr(from, text.find('"', from) - from), c.words) << "--" << c.option;
    }
}

TEST(ManPage, CheckerPageHasEveryOptionAndItsVerdicts) {
    const std::string text = page("vorpelt-check.1");
    const std::set<std::string> entries = bold_words(text);
    for (const char* option : {"--dat", "--json", "--help", "-r", "--audit", "--missing",
                               "--rename", "--apply", "--photos"}) {
        EXPECT_TRUE(entries.count(roff(option))) << option;
    }
    // Each section's text once: no stray copy of one at the end of another.
    const std::string status_text = "A malformed database stops the run before any file";
    EXPECT_EQ(text.find(status_text), text.rfind(status_text));
    for (const char* verdict :
         {"good dump: NAME", "bad dump, closest: NAME", "not in the database"}) {
        EXPECT_NE(text.find(".B " + std::string(verdict) + "\n"), std::string::npos) << verdict;
    }
    for (const char* section :
         {".SH EXIT STATUS", ".SH EXAMPLES", ".SH SEE ALSO\n.BR vorpelt (7)"}) {
        EXPECT_NE(text.find(section), std::string::npos) << section;
    }
}

// The command lines a page shows as examples: bold lines inside a display (.RS or .nf)
// that start with one of the programs, with the roff escapes taken out.
std::vector<std::vector<std::string>> example_commands(const std::string& text) {
    std::vector<std::vector<std::string>> commands;
    std::istringstream lines(text);
    std::string line;
    int display = 0;
    while (std::getline(lines, line)) {
        if (line == ".RS" || line == ".nf") ++display;
        if ((line == ".RE" || line == ".fi") && display > 0) --display;
        if (display == 0 || line.rfind(".B vorpelt-", 0) != 0) continue;
        std::string plain;
        for (std::size_t i = 3; i < line.size(); ++i) {
            if (line[i] == '\\' && i + 1 < line.size() && line[i + 1] == '-') continue;
            plain += line[i];
        }
        std::istringstream words(plain);
        std::vector<std::string> command;
        for (std::string word; words >> word;)
            command.push_back(word);
        if (command.size() > 1) commands.push_back(command);
    }
    return commands;
}

// The simulated machine an example of one of the five programs needs: its interface,
// the second parallel port or the card's other base for -l, and for the options that
// erase or program a flash cartridge the module they are meant for: -e 0 a 4-Mbit module
// written through audio-in, otherwise a 16/32-Mbit module written through /WR.
std::vector<std::string> machine_for(const std::vector<std::string>& command) {
    const std::string interface = command[0].substr(std::string("vorpelt-").size());
    const Deliverable* row = find_deliverable(interface);
    const bool card = row != nullptr && row->port == PortKind::IO_CARD;
    std::vector<std::string> machine{"--interface", interface};
    bool flash = false;
    bool four_mbit = false;
    for (std::size_t i = 1; i < command.size(); ++i) {
        const std::string& option = command[i];
        const std::string next = i + 1 < command.size() ? command[i + 1] : "";
        if (option == "-l" && next != "1") {
            if (card) {
                machine.insert(machine.end(), {"--card-base", "0x310"});
            } else {
                machine.insert(machine.end(), {"--lpt", next + "=0x278", "--attach", next});
            }
        }
        flash = flash || option == "-e" || option == "-p" || option == "-n" || option == "-m";
        four_mbit = four_mbit || (option == "-e" && next == "0");
    }
    if (four_mbit) {
        machine.insert(machine.end(), {"--flash", "AM29F040"});
    } else if (flash) {
        machine.insert(machine.end(), {"--flash", "AM29F016B", "--we", "wr"});
    }
    machine.emplace_back("--");
    return machine;
}

// Each page's examples run in order in a folder of their own, so that a later example
// finds the files an earlier one saved, exactly as a reader trying them would.
TEST(ManPage, EveryExampleRunsOnTheSimulator) {
    int examples = 0;
    for (const std::string& name : all_pages()) {
        TempDir dir;
        for (const std::vector<std::string>& command : example_commands(page(name))) {
            ++examples;
            std::vector<std::string> args;
            if (command[0] != "vorpelt-sim") args = machine_for(command);
            args.insert(args.end(), command.begin() + 1, command.end());
            std::string shown;
            for (const std::string& word : command)
                shown += word + " ";
            const SimRunResult run = run_sim(args, false, dir.path());
            EXPECT_EQ(run.status, 0) << name << ": " << shown << "\n" << run.out << run.err;
        }
    }
    // The overview, each program's page and the simulator's show examples.
    EXPECT_GE(examples, 12);
}

// Only displays hold examples: a command named in the text is not run.
TEST(ManPage, ExamplesAreTakenFromDisplaysOnly) {
    const std::string text =
        ".B vorpelt-lpt \\-\\-help\n"
        ".RS\n.B vorpelt-lpt \\-l 2 \\-s game\n.br\n.B setcap x /usr/bin/vorpelt-lpt\n.RE\n"
        ".nf\n.B vorpelt-io48 \\-l 0 \\-e 1 \\-p a.gb\n.fi\n";
    const std::vector<std::vector<std::string>> commands = example_commands(text);
    ASSERT_EQ(commands.size(), 2U);
    EXPECT_EQ(commands[0], (std::vector<std::string>{"vorpelt-lpt", "-l", "2", "-s", "game"}));
    EXPECT_EQ(commands[1],
              (std::vector<std::string>{"vorpelt-io48", "-l", "0", "-e", "1", "-p", "a.gb"}));
}

}  // namespace
}  // namespace vorpelt::testing
