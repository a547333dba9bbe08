// SPDX-License-Identifier: MIT
// The waveform writer from the reader's side: the file format, times, windows and the
// lines-only form.
#include "sim/pc/waveform.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "sim/interfaces/parallel_port.h"
#include "tests/support/memory_console.h"

namespace vorpelt::sim {
namespace {

// A waveform written into memory, on a clock the test moves by hand.
struct WaveFixture {
    explicit WaveFixture(WaveWindow window = {}, uint64_t io_cycle_ns = 1000)
        : wave(file.stream(), clock, window, io_cycle_ns) {}

    std::string text() { return file.text(); }
    // The part after the header.
    std::string body() {
        const std::string all = text();
        const std::string end = "$enddefinitions $end\n";
        return all.substr(all.find(end) + end.size());
    }

    testing::MemoryConsole file;
    SimClock clock;
    Waveform wave;
};

TEST(Waveform, HeaderAndValuesInTheStandardForm) {
    WaveFixture f;
    const SignalId strobe = f.wave.declare("pc", "IOW", 1, {1});
    const SignalId address = f.wave.declare("cart", "A", 12);
    const SignalId data = f.wave.declare_with_lines("cart", "D", 2, Level::undriven());
    f.wave.start();
    f.clock.now_ns = 5000;
    f.wave.set(address, 0xA);  // outside an access: at the clock's time
    f.wave.set(data, 2);
    f.wave.set(strobe, 0);
    f.wave.set(data, Level::unknown());
    f.wave.set(data, Level::unknown());  // no change, nothing written
    EXPECT_TRUE(f.wave.finish());
    EXPECT_EQ(f.text(),
              "$version vorpelt-sim $end\n"
              "$timescale 1ns $end\n"
              "$scope module pc $end\n"
              "$var wire 1 ! IOW $end\n"
              "$upscope $end\n"
              "$scope module cart $end\n"
              "$var wire 12 \" A [11:0] $end\n"
              "$var wire 2 % D [1:0] $end\n"
              "$var wire 1 & D0 $end\n"
              "$var wire 1 ' D1 $end\n"
              "$upscope $end\n"
              "$enddefinitions $end\n"
              "#0\n$dumpvars\n1!\nb0 \"\nbz %\nz&\nz'\n$end\n"
              "#5000\nb1010 \"\nb10 %\n0&\n1'\n0!\nbx %\nx&\nx'\n");
}

// GTKWave's save file shows every signal of the dump, one group per scope; a vector
// stands for its own lines, which come back only where the dump holds no vectors.
TEST(Waveform, ViewGroupsTheSignalsOfEachScope) {
    const std::string pc_group = "@800200\n-pc\n@28\npc.IOW\n@1000200\n-pc\n";
    const std::string head =
        "[*] vorpelt-sim: the lines of the dump, grouped as the hardware is\n"
        "[dumpfile] \"/tmp/run.vcd\"\n[savefile] \"/tmp/run.vcd.gtkw\"\n[timestart] 0\n";
    for (const bool lines_only : {false, true}) {
        WaveFixture f({0, 0, lines_only});
        f.wave.declare("pc", "IOW", 1, {1});
        f.wave.declare_with_lines("cart", "D", 2);
        f.wave.declare("cart", "RD", 1);
        testing::MemoryConsole view;
        f.wave.write_view(view.stream(), "/tmp/run.vcd", "/tmp/run.vcd.gtkw");
        std::string expected = head + pc_group;
        expected += "@800200\n-cart\n";
        expected += lines_only ? "@28\ncart.D0\n@28\ncart.D1\n" : "@22\ncart.D[1:0]\n";
        expected += "@28\ncart.RD\n@1000200\n-cart\n";
        EXPECT_EQ(view.text(), expected) << lines_only;
    }
}

// The steps of one access fall inside its cycle, in order; what comes after settle()
// is no earlier than its middle; time never runs backwards.
TEST(Waveform, StepsSpreadOverTheAccess) {
    WaveFixture f({}, 1600);
    const SignalId a = f.wave.declare("t", "a", 1);
    const SignalId b = f.wave.declare("t", "b", 1);
    f.wave.start();
    f.wave.begin_access(0, 3200);
    f.wave.set(a, 1);
    f.wave.next_step();
    f.wave.next_step();  // nothing happened since the last step: no new one
    f.wave.set(b, 1);
    f.wave.next_step();
    f.wave.set(a, 0);
    f.wave.settle();
    f.wave.set(b, 0);
    f.wave.end_access();
    f.clock.now_ns = 4800;
    EXPECT_TRUE(f.wave.finish());
    EXPECT_EQ(f.body(),
              "#0\n$dumpvars\n0!\n0\"\n$end\n"
              "#3200\n1!\n#3300\n1\"\n#3400\n0!\n#4000\n0\"\n#4800\n");
}

// Accesses 2 and 3 only: the dump starts with the lines as access 2 finds them and
// ends where access 4 begins.
TEST(Waveform, WindowOfAccesses) {
    WaveFixture f({2, 2});
    const SignalId v = f.wave.declare("t", "v", 8);
    f.wave.start();
    for (uint64_t n = 0; n < 6; ++n) {
        f.wave.begin_access(n, 1000 * n);
        f.wave.set(v, static_cast<uint32_t>(n + 1));
        f.wave.end_access();
    }
    f.clock.now_ns = 9000;
    EXPECT_TRUE(f.wave.finish());
    EXPECT_EQ(f.body(), "#2000\n$dumpvars\nb10 !\n$end\nb11 !\n#3000\nb100 !\n#4000\n");
}

TEST(Waveform, LinesOnlyLeavesEveryVectorOut) {
    WaveFixture f({0, 0, true});
    const SignalId bus = f.wave.declare("pc", "SA", 16);
    const SignalId data = f.wave.declare_with_lines("cart", "D", 2);
    f.wave.start();
    f.wave.set(bus, 0x378);
    f.wave.set(data, 1);
    EXPECT_TRUE(f.wave.finish());
    const std::string text = f.text();
    EXPECT_EQ(text.find("SA"), std::string::npos);
    EXPECT_EQ(text.find("[1:0]"), std::string::npos);
    EXPECT_EQ(text.find('b', text.find("$enddefinitions")), std::string::npos);
    EXPECT_EQ(f.body(), "#0\n$dumpvars\n0%\n0&\n$end\n1%\n");
}

TEST(Waveform, FinishReportsAFileThatCouldNotBeWritten) {
    std::FILE* full = std::fopen("/dev/full", "w");
    ASSERT_NE(full, nullptr);
    SimClock clock;
    Waveform wave(full, clock, {}, 1000);
    wave.declare("t", "a", 1);
    wave.start();
    EXPECT_FALSE(wave.finish());
    std::fclose(full);
}

// The values a signal takes after the header, as written ("b101", "1", "bz").
std::vector<std::string> values_of(const std::string& text, const std::string& name) {
    std::istringstream in(text);
    std::string code;
    for (std::string line; std::getline(in, line);) {
        std::istringstream words(line);
        std::array<std::string, 5> w;  // $var, type, width, code, name
        if (words >> w[0] >> w[1] >> w[2] >> w[3] >> w[4] && w[0] == "$var" && w[4] == name)
            code = w[3];
    }
    std::vector<std::string> values;
    in.clear();
    in.str(text.substr(text.find("$enddefinitions")));
    for (std::string line; std::getline(in, line);) {
        const auto space = line.find(' ');
        if (space != std::string::npos && line.substr(space + 1) == code) {
            values.push_back(line.substr(0, space));
        } else if (space == std::string::npos && line.size() > code.size() &&
                   line.substr(1) == code) {
            values.push_back(line.substr(0, 1));
        }
    }
    return values;
}

// A parallel port shows its status register as reads found it: the write that clears
// an EPP port's time-out flag is no value of it.
TEST(WaveformPort, StatusIsWhatReadsFound) {
    WaveFixture f;
    ParallelPort port(0x378, PortMode::EPP, &f.clock);
    port.attach_waveform(f.wave);
    f.wave.start();
    port.port_write(0x379, 0x01);
    port.port_write(0x37A, 0x04);
    // Nothing on the port: the pins float high, BUSY reads inverted, no time-out.
    EXPECT_EQ(port.port_read(0x379), 0x7E);
    EXPECT_TRUE(f.wave.finish());
    const std::string text = f.text();
    EXPECT_EQ(values_of(text, "status"), (std::vector<std::string>{"bx", "b1111110"}));
    EXPECT_EQ(values_of(text, "control"), (std::vector<std::string>{"b0", "b100"}));
    EXPECT_EQ(values_of(text, "INIT"), (std::vector<std::string>{"0", "1"}));
}

}  // namespace
}  // namespace vorpelt::sim
