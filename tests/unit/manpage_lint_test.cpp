// The manual pages render without a single warning, and say what the programs take.
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "programs/sim/sim_options.h"
#include "tests/support/shell_command.h"

namespace vorpelt::testing {
namespace {

const std::string DOCS = VORPELT_SOURCE_DIR "/docs/";

std::string page(const std::string& name) {
    std::ifstream in(DOCS + name, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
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

TEST(ManPage, RendersWithoutWarnings) {
    const bool groff = have_tool("groff");
    const bool mandoc = have_tool("mandoc");
    if (!groff && !mandoc) GTEST_SKIP() << "neither groff nor mandoc is installed";
    for (const char* name : {"vorpelt.1", "vorpelt-sim.1"}) {
        const std::string file = shell_quote(DOCS + name);
        // -ww turns every warning on; -z renders without output.
        const CommandResult run = groff ? run_command("groff -ww -z -man " + file)
                                        : run_command("mandoc -T lint -W warning " + file);
        EXPECT_EQ(run.status, 0) << name;
        EXPECT_EQ(run.out + run.err, "") << name;
    }
}

TEST(ManPage, VorpeltHasAnEntryForEveryOptionAndProgram) {
    const std::set<std::string> entries = bold_words(page("vorpelt.1"));
    ASSERT_FALSE(entries.empty());
    for (char letter : std::string("abcdeflmnoprstvw")) {
        EXPECT_TRUE(entries.count(roff(std::string("-") + letter))) << "-" << letter;
    }
    for (const char* program :
         {"vorpelt-lpt", "vorpelt-lptb", "vorpelt-io48", "vorpelt-io56", "vorpelt-xc"}) {
        EXPECT_TRUE(entries.count(program)) << program;
    }
    const std::string text = page("vorpelt.1");
    for (const char* section : {".SH EXIT STATUS", ".SH FILES", ".SH EXAMPLES"}) {
        EXPECT_NE(text.find(section), std::string::npos) << section;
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

}  // namespace
}  // namespace vorpelt::testing
