// SPDX-License-Identifier: MIT
// The simulated port behind the kernel's ioctl path (the system tests' CUSE service):
// each ppdev call becomes the one register access the driver makes, only for the file
// that holds the claim, and EPP cycles only on a port that lists EPP.
#include <gtest/gtest.h>
#include <linux/parport.h>
#include <linux/ppdev.h>
#include <sys/ioctl.h>

#include <cerrno>

#include "tests/support/recording_platform.h"
#include "tests/system/cuse/ppdev_answers.h"

namespace vorpelt::testing {
namespace {

using cuse::PpdevAnswers;
using Events = std::vector<std::string>;

constexpr uint64_t OWNER = 7, OTHER = 8;

int call(PpdevAnswers& answers, unsigned cmd, int in = 0, uint64_t owner = OWNER) {
    std::vector<uint8_t> out;
    const auto byte = static_cast<uint8_t>(in);
    const bool wide = cmd == static_cast<unsigned>(PPSETMODE);
    return answers.ioctl(owner, cmd, wide ? static_cast<const void*>(&in) : &byte,
                         wide ? sizeof in : 1, out);
}

TEST(CuseAnswers, EachCallIsItsRegisterAccess) {
    RecordingPlatform pc;
    PpdevAnswers answers(pc, 0x378, true);
    ASSERT_EQ(call(answers, PPCLAIM), 0);
    pc.reads = {0x5F, 0x0B, 0x42};
    std::vector<uint8_t> out;
    EXPECT_EQ(call(answers, PPWDATA, 0xA5), 0);
    EXPECT_EQ(answers.ioctl(OWNER, PPRSTATUS, nullptr, 0, out), 0);
    EXPECT_EQ(out, std::vector<uint8_t>{0x5F});
    EXPECT_EQ(call(answers, PPWCONTROL, 0x0B), 0);
    EXPECT_EQ(answers.ioctl(OWNER, PPRCONTROL, nullptr, 0, out), 0);
    EXPECT_EQ(out, std::vector<uint8_t>{0x0B});
    EXPECT_EQ(answers.ioctl(OWNER, PPRDATA, nullptr, 0, out), 0);
    EXPECT_EQ(out, std::vector<uint8_t>{0x42});
    EXPECT_EQ(pc.ports(),
              (Events{"W 0378 A5", "R 0379 5F", "W 037A 0B", "R 037A 0B", "R 0378 42"}));
}

TEST(CuseAnswers, EppCyclesGoToTheAddressOrDataRegister) {
    RecordingPlatform pc;
    PpdevAnswers answers(pc, 0x278, true);
    ASSERT_EQ(call(answers, PPCLAIM), 0);
    std::vector<uint8_t> out;
    ASSERT_EQ(answers.ioctl(OWNER, PPGETMODES, nullptr, 0, out), 0);
    ASSERT_EQ(out.size(), sizeof(unsigned int));
    EXPECT_NE(out[0] & PARPORT_MODE_EPP, 0);
    // Not in an EPP mode yet: no cycle.
    const uint8_t byte = 3;
    EXPECT_EQ(answers.write(OWNER, &byte, 1), -EINVAL);
    EXPECT_EQ(call(answers, PPSETMODE, IEEE1284_MODE_EPP | IEEE1284_ADDR), 0);
    EXPECT_EQ(answers.write(OWNER, &byte, 1), 1);
    EXPECT_EQ(call(answers, PPSETMODE, IEEE1284_MODE_EPP), 0);
    pc.reads = {0x9C, 0x9D};
    std::vector<uint8_t> bytes;
    EXPECT_EQ(answers.read(OWNER, 2, bytes), 2);
    EXPECT_EQ(bytes, (std::vector<uint8_t>{0x9C, 0x9D}));
    EXPECT_EQ(pc.ports(), (Events{"W 027B 03", "R 027C 9C", "R 027C 9D"}));
}

TEST(CuseAnswers, OnlyTheClaimingFileReachesThePortAndOnlyEppPortsMakeEppCycles) {
    RecordingPlatform pc;
    PpdevAnswers answers(pc, 0x378, false);
    EXPECT_EQ(call(answers, PPWDATA, 1), EINVAL) << "unclaimed";
    ASSERT_EQ(call(answers, PPCLAIM), 0);
    EXPECT_EQ(call(answers, PPCLAIM, 0, OTHER), EBUSY);
    EXPECT_EQ(call(answers, PPWDATA, 1, OTHER), EINVAL);
    EXPECT_EQ(call(answers, PPSETMODE, IEEE1284_MODE_EPP), EINVAL) << "no EPP on this port";
    EXPECT_EQ(call(answers, 0x1234), ENOTTY);
    answers.release(OWNER);
    EXPECT_EQ(call(answers, PPWDATA, 1), EINVAL) << "closed";
    EXPECT_EQ(call(answers, PPCLAIM, 0, OTHER), 0);
    EXPECT_TRUE(pc.ports().empty());
}

}  // namespace
}  // namespace vorpelt::testing
