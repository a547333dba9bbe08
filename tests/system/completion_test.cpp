// SPDX-License-Identifier: MIT
// Bash completion as a user gets it: installed, found by bash-completion under each
// command's name, and asked for the words that may follow what is typed.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "programs/deliverables.h"
#include "sim/chips/jedec_chips.h"
#include "tests/support/shell_command.h"
#include "tests/support/temp_dir.h"
#include "tests/system/package_build.h"

namespace vorpelt::testing {
namespace {

const std::string BASH_COMPLETION = "/usr/share/bash-completion/bash_completion";

using Words = std::vector<std::string>;

class Completion : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!have_tool("bash") || run_command("test -r " + BASH_COMPLETION).status != 0)
            GTEST_SKIP() << "bash-completion is not installed";
        std::string error;
        usr_ = stage_install(dir_, error);
        ASSERT_FALSE(usr_.empty()) << error;
        // What the user's folder holds: a ROM image, a save, another file, a folder.
        work_ = dir_.file("work");
        ASSERT_EQ(run_command("mkdir -p " + shell_quote(work_ + "/games") + " && cd " +
                              shell_quote(work_) + " && touch game.gb GAME2.GB save.sav notes.txt")
                      .status,
                  0);
    }

    // The completions bash offers for the last of words (the command line so far, the
    // command first), in the order given, from the completion that bash-completion loads
    // for the command out of the installed tree.
    Words complete(const Words& words) const {
        std::string array;
        for (const std::string& word : words)
            array += shell_quote(word) + " ";
        const std::string script =
            "source " + BASH_COMPLETION + "\n" +
            "export BASH_COMPLETION_USER_DIR=" + shell_quote(usr_ + "/share/bash-completion") +
            "\n" + "cd " + shell_quote(work_) + " || exit 3\n" + "COMP_WORDS=(" + array + ")\n" +
            "COMP_CWORD=$((${#COMP_WORDS[@]} - 1))\n"
            "COMP_LINE=\"${COMP_WORDS[*]}\"\n"
            "COMP_POINT=${#COMP_LINE}\n"
            "__load_completion \"${COMP_WORDS[0]}\" || exit 4\n"
            "registered=$(complete -p \"${COMP_WORDS[0]}\") || exit 5\n"
            "function=${registered#*-F }\n"
            "function=${function%% *}\n"
            "\"$function\" \"${COMP_WORDS[0]}\" \"${COMP_WORDS[COMP_CWORD]}\" "
            "\"${COMP_WORDS[COMP_CWORD-1]}\"\n"
            "printf '%s\\n' \"${COMPREPLY[@]}\"\n";
        const CommandResult run = run_command("bash -c " + shell_quote(script));
        EXPECT_EQ(run.status, 0) << run.err;
        Words offered;
        std::istringstream lines(run.out);
        for (std::string line; std::getline(lines, line);) {
            if (!line.empty()) offered.push_back(line);
        }
        std::sort(offered.begin(), offered.end());
        return offered;
    }

    // Adds an empty file of that name to the user's folder.
    void touch(const std::string& name) const {
        ASSERT_EQ(run_command("touch " + shell_quote(work_ + "/" + name)).status, 0) << name;
    }

    std::string run_installed(const std::string& program, const std::string& args) const {
        return run_command(shell_quote(usr_ + "/bin/" + program) + " " + args).out;
    }

  private:
    TempDir dir_;
    std::string usr_;
    std::string work_;
};

Words sorted(Words words) {
    std::sort(words.begin(), words.end());
    return words;
}

const Words ALL_OPTIONS{"-a", "-b", "-c", "-d", "-e", "-f", "-l", "-m",
                        "-n", "-o", "-p", "-r", "-s", "-t", "-v", "-w"};

Words without(Words words, const std::string& word) {
    words.erase(std::remove(words.begin(), words.end(), word), words.end());
    return words;
}

TEST_F(Completion, ProgramsCompleteOptionsAndTheirArguments) {
    struct Case {
        Words line;
        Words offered;
    };
    const Words roms{"GAME2.GB", "game.gb", "games"};
    const Words saves{"games", "save.sav"};
    const std::vector<Case> cases{
        {{"vorpelt-lpt", "-"}, ALL_OPTIONS},
        {{"vorpelt-io48", ""}, ALL_OPTIONS},
        {{"vorpelt-xc", "-"}, without(ALL_OPTIONS, "-t")},  // no line test
        {{"vorpelt-lptb", "-s", ""}, roms},
        {{"vorpelt-lpt", "-SAVE", ""}, roms},  // the letter counts, in either case
        {{"vorpelt-io56", "-v", "g"}, {"game.gb", "games"}},
        {{"vorpelt-lpt", "-a", ""}, roms},
        {{"vorpelt-lpt", "-b", ""}, saves},
        {{"vorpelt-xc", "-r", ""}, saves},
        {{"vorpelt-lpt", "-f", ""}, saves},
        {{"vorpelt-lpt", "-e", ""}, {"0", "1", "2"}},
        {{"vorpelt-lpt", "-l", ""}, {"1", "2", "3", "4"}},
        {{"vorpelt-io48", "-l", ""}, {"0", "1"}},
        {{"vorpelt-lpt", "-w", ""}, {}},
        {{"vorpelt-lpt", "-d", ""}, {}},
        // An option's argument is taken whatever it looks like: here -b is a file name.
        {{"vorpelt-lpt", "-s", "-b", "-"}, ALL_OPTIONS},
        {{"vorpelt-lpt", "-s", "x", "-b", ""}, saves},
        // -m: up to three more files, then one word it reads and ignores.
        {{"vorpelt-lpt", "-m", ""}, roms},
        {{"vorpelt-lpt", "-m", "a", "b", ""}, roms},
        {{"vorpelt-lpt", "-m", "a", "b", "c", ""}, {}},
        {{"vorpelt-lpt", "-m", "a", "b", "c", "d", "-"}, ALL_OPTIONS},
        {{"vorpelt-lpt", "-m", "", "-"}, ALL_OPTIONS},  // an empty name ends it
    };
    for (const Case& c : cases) {
        std::string shown;
        for (const std::string& word : c.line)
            shown += "'" + word + "' ";
        EXPECT_EQ(complete(c.line), sorted(c.offered)) << shown;
    }
}

TEST_F(Completion, SimulatorCompletesItsValuesAndTheProgramAfterTheSeparator) {
    Words chips;
    for (const auto& chip : sim::JEDEC_CHIPS)
        chips.emplace_back(chip.name);
    Words readers;  // the interfaces whose names begin with an l
    for (const Deliverable& row : DELIVERABLES) {
        if (row.name.starts_with("l")) readers.emplace_back(row.name);
    }
    struct Case {
        Words line;
        Words offered;
    };
    const std::vector<Case> cases{
        {{"vorpelt-sim", "--interface=l"}, readers},
        {{"vorpelt-sim", "--flash", ""}, chips},
        {{"vorpelt-sim", "--flash=AM29F01"}, {"AM29F010", "AM29F016B"}},
        {{"vorpelt-sim", "--fault", ""},
         {"erase-fail", "never-ready", "protected:", "pull-after:", "slow-erase", "stuck-byte:"}},
        {{"vorpelt-sim", "--other-reading", ""},
         {"a10-unlock", "amd-a14", "autoselect-commands", "intel-count", "sharp-bit2",
          "tama5-before-unlock"}},
        {{"vorpelt-sim", "--rom", ""}, {"GAME2.GB", "game.gb", "games"}},
        {{"vorpelt-sim", "--sram", ""}, {"games", "save.sav"}},
        {{"vorpelt-sim", "--trace", "n"}, {"notes.txt"}},
        {{"vorpelt-sim", "--keys", ""}, {}},
        // After "--": the options of the program that --interface chose.
        {{"vorpelt-sim", "--", "-"}, ALL_OPTIONS},
        {{"vorpelt-sim", "--interface", "xc", "--", "-"}, without(ALL_OPTIONS, "-t")},
        {{"vorpelt-sim", "--interface=xc", "--", "-"}, without(ALL_OPTIONS, "-t")},
        {{"vorpelt-sim", "--rom", "game.gb", "--", "-e", ""}, {"0", "1", "2"}},
        {{"vorpelt-sim", "--", "-b", ""}, {"games", "save.sav"}},
    };
    for (const Case& c : cases) {
        std::string shown;
        for (const std::string& word : c.line)
            shown += "'" + word + "' ";
        EXPECT_EQ(complete(c.line), sorted(c.offered)) << shown;
    }
}

// The simulator's options are completed exactly as its --help lists them, and so are
// the values of an option that takes one of a few words, so that the two cannot drift
// apart. Each help line is "  --option [VALUE]  what it does"; -h is always offered.
TEST_F(Completion, SimulatorOffersEveryOptionAndValueItsHelpLists) {
    const std::string help = run_installed("vorpelt-sim", "--help");
    std::set<std::string> listed{"-h", "--"};
    std::vector<std::pair<std::string, Words>> choices;
    std::istringstream lines(help);
    for (std::string line; std::getline(lines, line);) {
        std::istringstream fields(line);
        std::string option;
        fields >> option;
        if (!option.starts_with("--") || option == "--") continue;
        listed.insert(option);
        // The value column follows the option after one blank; the description after more.
        const std::size_t end = line.find(option) + option.size();
        if (line.compare(end, 1, " ") != 0 || line.compare(end + 1, 1, " ") == 0) continue;
        std::string value;
        fields >> value;
        if (value.find('|') == std::string::npos ||
            value.find_first_not_of("abcdefghijklmnopqrstuvwxyz0123456789|") != std::string::npos)
            continue;
        Words words;
        std::istringstream parts(value);
        for (std::string part; std::getline(parts, part, '|');)
            words.push_back(part);
        choices.emplace_back(option, sorted(words));
    }
    ASSERT_GT(listed.size(), 10U) << help;
    ASSERT_GE(choices.size(), 4U) << help;
    const Words offered = complete({"vorpelt-sim", "-"});
    EXPECT_EQ(std::set<std::string>(offered.begin(), offered.end()), listed);
    for (const auto& [option, words] : choices) {
        EXPECT_EQ(complete({"vorpelt-sim", option, ""}), words) << option;
    }
}

// The checker's options are completed exactly as its --help lists them: each help line
// begins with its short option, its long one, or both ("  -r, --recursive  ...").
TEST_F(Completion, CheckerOffersEveryOptionItsHelpLists) {
    const std::string help = run_installed("vorpelt-check", "--help");
    std::set<std::string> listed;
    std::istringstream lines(help);
    for (std::string line; std::getline(lines, line);) {
        std::istringstream fields(line);
        for (std::string word; fields >> word && word.starts_with("-");) {
            if (word.ends_with(",")) word.pop_back();
            listed.insert(word);
        }
    }
    ASSERT_GT(listed.size(), 6U) << help;
    const Words offered = complete({"vorpelt-check", "-"});
    EXPECT_EQ(std::set<std::string>(offered.begin(), offered.end()), listed);
}

TEST_F(Completion, CheckerCompletesItsOptionsDatafilesAndRomImages) {
    touch("gb.dat");
    touch("NEW.XML");
    touch("colour.gbc");
    touch("set.zip");
    touch("notes.txt");
    struct Case {
        Words line;
        Words offered;
    };
    const std::vector<Case> cases{
        {{"vorpelt-check", "--d"}, {"--dat"}},
        {{"vorpelt-check", "--photos", ""}, {"games"}},
        {{"vorpelt-check", ""}, {"GAME2.GB", "colour.gbc", "game.gb", "games", "set.zip"}},
        {{"vorpelt-check", "--json", "g"}, {"game.gb", "games"}},
        {{"vorpelt-check", "--dat", ""}, {"NEW.XML", "gb.dat", "games", "set.zip"}},
        {{"vorpelt-check", "--dat=g"}, {"gb.dat", "games"}},
        {{"vorpelt-check", "--dat", "gb.dat", ""},
         {"GAME2.GB", "colour.gbc", "game.gb", "games", "set.zip"}},
    };
    for (const Case& c : cases) {
        std::string shown;
        for (const std::string& word : c.line)
            shown += "'" + word + "' ";
        EXPECT_EQ(complete(c.line), sorted(c.offered)) << shown;
    }
}

}  // namespace
}  // namespace vorpelt::testing
