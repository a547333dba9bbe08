// vorpelt-check's bash completion, loaded into bash as bash-completion loads it (with
// extglob on): options, datafiles after --dat, ROM files and folders otherwise.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/support/shell_command.h"
#include "tests/support/temp_dir.h"

namespace vorpelt::testing {
namespace {

const std::string COMPLETION = VORPELT_SOURCE_DIR "/completion/vorpelt-check";

TEST(Completion, OffersOptionsDatafilesAndRomFiles) {
    if (!have_tool("bash")) GTEST_SKIP() << "bash is not installed";
    TempDir dir;
    for (const char* name : {"game.gb", "colour.gbc", "games.dat", "notes.txt"})
        write_bytes(dir.file(name), {});
    std::filesystem::create_directory(dir.file("saves"));

    struct Case {
        const char* words;  // the command line so far; the last word is completed
        const char* offered;
    };
    const Case cases[] = {
        {"vorpelt-check --d", "--dat"},
        {"vorpelt-check --", "--dat --help --json"},
        {"vorpelt-check --dat ''", "games.dat saves"},
        {"vorpelt-check --json ''", "colour.gbc game.gb saves"},
        {"vorpelt-check g", "game.gb"},
    };
    for (const Case& c : cases) {
        const std::string script = "cd " + shell_quote(dir.path()) + " && source " +
                                   shell_quote(COMPLETION) + " && COMP_WORDS=(" + c.words +
                                   ") && COMP_CWORD=$((${#COMP_WORDS[@]} - 1)) && "
                                   "_vorpelt_check && printf '%s\\n' \"${COMPREPLY[@]}\" | sort";
        const CommandResult run = run_command("bash -O extglob -c " + shell_quote(script));
        EXPECT_EQ(run.status, 0) << c.words << run.err;
        std::string offered = run.out;
        for (char& ch : offered) {
            if (ch == '\n') ch = ' ';
        }
        EXPECT_EQ(offered, std::string(c.offered) + " ") << c.words;
    }
}

}  // namespace
}  // namespace vorpelt::testing
