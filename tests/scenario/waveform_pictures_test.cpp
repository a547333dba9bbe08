// SPDX-License-Identifier: MIT
// The timing diagrams in docs/waveforms are drawn from vorpelt-sim's own waveforms: drawn
// again from this build, they must come out as committed, or the docs show cycles the
// interfaces no longer make.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/build_paths.h"
#include "tests/support/shell_command.h"
#include "tests/support/temp_dir.h"

namespace vorpelt::testing {
namespace {

constexpr const char* PICTURES[] = {"reader", "reader-second-wiring", "card-8255", "xchanger-epp",
                                    "xchanger-spp"};

std::string text_of(const std::string& file) {
    const std::vector<uint8_t> bytes = read_bytes(file);
    return {bytes.begin(), bytes.end()};
}

TEST(WaveformPictures, DrawnAgainTheyAreTheCommittedOnes) {
    ASSERT_TRUE(have_tool("python3")) << "python3 is missing: scripts/install-packages test";
    TempDir dir;
    const CommandResult drawn =
        run_command(shell_quote(source_dir() + "/scripts/render-waveforms") + " " +
                    shell_quote(binary_dir()) + " " + shell_quote(dir.path()));
    ASSERT_EQ(drawn.status, 0) << drawn.err;
    for (const char* name : PICTURES) {
        SCOPED_TRACE(name);
        const std::string committed =
            source_dir() + "/docs/waveforms/" + std::string(name) + ".svg";
        ASSERT_TRUE(file_exists(committed));
        // A plain equality: a difference means scripts/render-waveforms BUILD_DIR must be
        // run and its pictures looked at and committed.
        EXPECT_TRUE(text_of(dir.file(std::string(name) + ".svg")) == text_of(committed))
            << "docs/waveforms/" << name << ".svg differs from what this build draws";
    }
}

std::size_t count_of(const std::string& text, const std::string& part) {
    std::size_t count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

// Every bus stretch that carries a value shows it, the shortest ones too; the EPP picture
// shows the line its text says to probe for the device's answer.
TEST(WaveformPictures, EveryBusValueIsLabelled) {
    for (const char* name : PICTURES) {
        const std::string svg =
            text_of(source_dir() + "/docs/waveforms/" + std::string(name) + ".svg");
        EXPECT_GT(count_of(svg, "<polygon class=\"bus\""), 0u) << name;
        EXPECT_EQ(count_of(svg, "<polygon class=\"bus\""), count_of(svg, "<text class=\"v\""))
            << name;
    }
    EXPECT_NE(text_of(source_dir() + "/docs/waveforms/xchanger-epp.svg").find(">lpt378.BUSY<"),
              std::string::npos);
}

}  // namespace
}  // namespace vorpelt::testing
