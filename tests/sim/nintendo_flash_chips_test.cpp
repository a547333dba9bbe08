// SPDX-License-Identifier: MIT
// The chips of the Nintendo flash cartridges, driven on their own cycles: the Intel
// 28F320J5 with its write buffer and the Sharp LH28F032SU with its page buffer.
#include <gtest/gtest.h>

#include "sim/chips/intel_flash.h"
#include "sim/chips/sharp_flash.h"
#include "tests/sim/flash_test_util.h"

namespace vorpelt::testing {
namespace {

using sim::IntelJ5Flash;
using sim::SharpSuFlash;

template <typename ChipType>
struct Chip {
    sim::SimClock clock;
    ChipType flash;
    explicit Chip(sim::FlashFaults faults = {}) : flash(clock, std::move(faults)) {}
    void wait(uint64_t ns) { clock.now_ns += ns; }
};

using Intel = Chip<IntelJ5Flash>;
using Sharp = Chip<SharpSuFlash>;

// E8h, count, the bytes from start, D0h: the buffer write as the chip takes it.
void buffer_write(IntelJ5Flash& flash, uint32_t start, uint8_t count, uint32_t bytes) {
    const uint32_t block = start & ~(IntelJ5Flash::BLOCK - 1);
    write_cycles(flash, {{block, 0xE8}, {block, count}});
    for (uint32_t i = 0; i < bytes; ++i)
        flash.write(start + i, static_cast<uint8_t>(i));
    flash.write(block, 0xD0);
}

TEST(IntelJ5Flash, IdentifierIgnoresA0) {
    Intel chip;
    chip.flash.array()[0] = 0x12;
    chip.flash.write(0, 0x90);
    EXPECT_EQ(chip.flash.read(0), 0x89);
    EXPECT_EQ(chip.flash.read(1), 0x89);
    EXPECT_EQ(chip.flash.read(2), 0x14);
    EXPECT_EQ(chip.flash.read(3), 0x14);
    chip.flash.write(0x1234, 0xFF);
    EXPECT_EQ(chip.flash.read(0), 0x12);
}

TEST(IntelJ5Flash, BufferWriteGrantsTheBufferThenProgramsOnConfirm) {
    Intel chip;
    const uint32_t start = 3 * IntelJ5Flash::BLOCK + 0x4020;
    chip.flash.write(start & ~(IntelJ5Flash::BLOCK - 1), 0xE8);
    EXPECT_EQ(chip.flash.read(0x4002) & 0x80, 0x80);  // a buffer is free
    chip.flash.write(0, 0xFF);                        // the count: 32 bytes
    for (uint32_t i = 0; i < 32; ++i)
        chip.flash.write(start + i, static_cast<uint8_t>(0xA0 + i));
    EXPECT_EQ(chip.flash.read(start), 0x80);  // status, no D0 yet
    EXPECT_EQ(chip.flash.array()[start], 0xFF);
    chip.flash.write(3 * IntelJ5Flash::BLOCK, 0xD0);
    EXPECT_EQ(chip.flash.read(start), 0x00);  // busy
    // Busy: writes do not program, and a buffer request is not granted.
    chip.flash.write(start + 40, 0x00);
    chip.flash.write(start, 0xE8);
    EXPECT_EQ(chip.flash.read(start), 0x00);
    chip.wait(IntelJ5Flash::BUFFER_WRITE_NS);
    EXPECT_EQ(chip.flash.read(start), 0x80);  // the extended status: free again
    chip.flash.write(0, 0x70);
    EXPECT_EQ(chip.flash.read(start), 0x80);  // ready, no error
    chip.flash.write(0, 0xFF);
    for (uint32_t i = 0; i < 32; ++i)
        EXPECT_EQ(chip.flash.read(start + i), 0xA0 + i);
    EXPECT_EQ(chip.flash.read(start + 32), 0xFF);
    EXPECT_EQ(chip.flash.read(start + 40), 0xFF);
}

TEST(IntelJ5Flash, CountIsTakenModuloTheBuffer) {
    for (const auto& [count, bytes] :
         {std::pair{0x00, 1u}, std::pair{0x1F, 32u}, std::pair{0xFF, 32u}, std::pair{0x23, 4u}}) {
        SCOPED_TRACE(count);
        Intel chip;
        buffer_write(chip.flash, 0x100, static_cast<uint8_t>(count), bytes);
        chip.wait(IntelJ5Flash::BUFFER_WRITE_NS);
        EXPECT_EQ(chip.flash.read(0), 0x80);
        chip.flash.write(0, 0xFF);
        EXPECT_EQ(chip.flash.read(0x100 + bytes - 1), bytes - 1);
        EXPECT_EQ(chip.flash.read(0x100 + bytes), 0xFF);
    }
}

TEST(IntelJ5Flash, BlockEraseTakesItsTimeAndErasesOneBlock) {
    Intel chip;
    fill_pattern(chip.flash);
    write_cycles(chip.flash, {{5 * IntelJ5Flash::BLOCK + 0x777, 0x20},
                              {5 * IntelJ5Flash::BLOCK + 0x1234, 0xD0}});
    EXPECT_EQ(chip.flash.read(0), 0x00);
    chip.wait(IntelJ5Flash::ERASE_NS - 1);
    EXPECT_EQ(chip.flash.read(0), 0x00);
    chip.wait(1);
    EXPECT_EQ(chip.flash.read(0), 0x80);
    chip.flash.write(0, 0xFF);
    EXPECT_EQ(chip.flash.read(5 * IntelJ5Flash::BLOCK), 0xFF);
    EXPECT_EQ(chip.flash.read(6 * IntelJ5Flash::BLOCK - 1), 0xFF);
    EXPECT_EQ(chip.flash.read(6 * IntelJ5Flash::BLOCK), pattern(6 * IntelJ5Flash::BLOCK));
    EXPECT_EQ(chip.flash.read(5 * IntelJ5Flash::BLOCK - 1), pattern(5 * IntelJ5Flash::BLOCK - 1));
}

TEST(IntelJ5Flash, ErrorBitsStayUntilClearStatus) {
    struct Case {
        const char* what;
        sim::FlashFaults faults;
        void (*act)(IntelJ5Flash&);
        uint8_t status;
    };
    const Case cases[] = {
        {"erase not confirmed",
         {},
         [](IntelJ5Flash& f) {
             write_cycles(f, {{0, 0x20}, {0, 0xFF}});
         },
         0xB0},
        {"buffer not confirmed",
         {},
         [](IntelJ5Flash& f) {
             write_cycles(f, {{0, 0xE8}, {0, 0x00}, {0, 0x11}, {0, 0x20}});
         },
         0xB0},
        {"buffer byte outside the block",
         {},
         [](IntelJ5Flash& f) {
             write_cycles(f, {{0, 0xE8}, {0, 0x01}, {0x1FFFF, 0x11}, {0x20000, 0x22}});
         },
         0xB0},
        {"erase-fail", erase_failing(),
         [](IntelJ5Flash& f) {
             write_cycles(f, {{0, 0x20}, {0, 0xD0}});
         },
         0xA0},
        {"stuck-byte", stuck_at(0x41), [](IntelJ5Flash& f) { buffer_write(f, 0x40, 3, 4); }, 0x90},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Intel chip(c.faults);
        chip.flash.array()[0] = 0x00;
        c.act(chip.flash);
        chip.wait(IntelJ5Flash::ERASE_NS);
        chip.flash.write(0, 0x70);
        EXPECT_EQ(chip.flash.read(0), c.status);
        chip.flash.write(0, 0xFF);  // read array and back: the bits are still there
        chip.flash.write(0, 0x70);
        EXPECT_EQ(chip.flash.read(0), c.status);
        chip.flash.write(0, 0x50);
        EXPECT_EQ(chip.flash.read(0), 0x80);
        chip.flash.write(0, 0xFF);
        EXPECT_EQ(chip.flash.read(0), 0x00);  // neither erased nor overwritten
    }
    Intel stuck(stuck_at(0x41));
    buffer_write(stuck.flash, 0x40, 3, 4);
    stuck.wait(IntelJ5Flash::BUFFER_WRITE_NS);
    stuck.flash.write(0, 0xFF);
    EXPECT_EQ(stuck.flash.read(0x40), 0x00);  // the others programmed
    EXPECT_EQ(stuck.flash.read(0x41), 0xFF);
    EXPECT_EQ(stuck.flash.read(0x42), 0x02);
}

TEST(IntelJ5Flash, OneOverZeroStaysZeroWithoutError) {
    Intel chip;
    chip.flash.array()[0x10] = 0x0F;
    write_cycles(chip.flash, {{0, 0xE8}, {0, 0x00}, {0x10, 0xF3}, {0, 0xD0}});
    chip.wait(IntelJ5Flash::BUFFER_WRITE_NS);
    EXPECT_EQ(chip.flash.read(0), 0x80);
    chip.flash.write(0, 0xFF);
    EXPECT_EQ(chip.flash.read(0x10), 0x03);
}

TEST(IntelJ5Flash, NeverReadyStaysBusy) {
    Intel chip(never_ready());
    write_cycles(chip.flash, {{0, 0x20}, {0, 0xD0}});
    chip.wait(1000 * IntelJ5Flash::ERASE_NS);
    EXPECT_EQ(chip.flash.read(0) & 0x80, 0);
    chip.flash.write(0, 0xE8);
    EXPECT_EQ(chip.flash.read(0) & 0x80, 0);
}

// E0h with the count, the bytes at their page addresses; 0Ch with the count, the high
// count byte at the page's start.
void load_page(SharpSuFlash& flash, uint32_t page, uint32_t bytes) {
    const auto count = static_cast<uint8_t>(bytes - 1);
    write_cycles(flash, {{page, 0xE0}, {page, count}, {page, 0x00}});
    for (uint32_t i = 0; i < bytes; ++i)
        flash.write(page + i, static_cast<uint8_t>(i ^ 0x5A));
}

void write_page(SharpSuFlash& flash, uint32_t page, uint32_t bytes) {
    write_cycles(flash, {{page, 0x0C}, {page, static_cast<uint8_t>(bytes - 1)}, {page, 0x00}});
}

TEST(SharpSuFlash, IdentifierAndStatusRegisters) {
    Sharp chip;
    chip.flash.array()[1] = 0x42;
    chip.flash.write(0, 0x90);
    EXPECT_EQ(chip.flash.read(0), 0xB0);
    EXPECT_EQ(chip.flash.read(1), 0x88);
    chip.flash.write(0, 0x70);
    EXPECT_EQ(chip.flash.read(0x123), 0x80);
    chip.flash.write(0, 0x71);
    for (const uint32_t block : {0u, 7u * SharpSuFlash::BLOCK}) {
        EXPECT_EQ(chip.flash.read(block + 2), 0x80);  // block ready
        EXPECT_EQ(chip.flash.read(block + 4), 0x80);  // state machine ready, buffer free
        EXPECT_EQ(chip.flash.read(block + 0), 0x00);
        EXPECT_EQ(chip.flash.read(block + 3), 0x00);
        EXPECT_EQ(chip.flash.read(block + 6), 0x00);
    }
    chip.flash.write(0, 0xFF);
    EXPECT_EQ(chip.flash.read(1), 0x42);
}

TEST(SharpSuFlash, PageBufferIsLoadedThenWrittenWhileStatusShowsItBusy) {
    Sharp chip;
    const uint32_t block = 3 * SharpSuFlash::BLOCK;
    const uint32_t page = block + 0x4300;
    load_page(chip.flash, page, 256);
    EXPECT_EQ(chip.flash.read(page), 0xFF);  // only the buffer holds it yet
    write_page(chip.flash, page, 256);
    chip.flash.write(block, 0x71);
    EXPECT_EQ(chip.flash.read(block + 2), 0x08);  // block busy, queue full
    EXPECT_EQ(chip.flash.read(block + 4), 0x04);  // busy, page buffer not free
    EXPECT_EQ(chip.flash.read(2), 0x88);          // another block: ready, queue full
    load_page(chip.flash, page + 0x100, 256);     // refused: the buffer is busy
    chip.wait(SharpSuFlash::PAGE_WRITE_NS);
    chip.flash.write(block, 0x71);  // the refused bytes were taken as commands
    EXPECT_EQ(chip.flash.read(block + 2), 0x80);
    EXPECT_EQ(chip.flash.read(block + 4), 0x80);
    chip.flash.write(0, 0xFF);
    for (uint32_t i = 0; i < 256; ++i)
        ASSERT_EQ(chip.flash.read(page + i), i ^ 0x5A) << i;
    EXPECT_EQ(chip.flash.read(page + 0x100), 0xFF);
}

TEST(SharpSuFlash, CountsSetTheBytesLoadedAndWritten) {
    Sharp chip;
    load_page(chip.flash, 0x200, 16);
    chip.flash.write(0x210, 0x00);  // after the load: not a command, ignored
    write_page(chip.flash, 0x200, 8);
    chip.wait(SharpSuFlash::PAGE_WRITE_NS);
    chip.flash.write(0, 0x70);
    EXPECT_EQ(chip.flash.read(0), 0x80);
    chip.flash.write(0, 0xFF);
    EXPECT_EQ(chip.flash.read(0x207), 7 ^ 0x5A);
    EXPECT_EQ(chip.flash.read(0x208), 0xFF);
    EXPECT_EQ(chip.flash.read(0x210), 0xFF);
}

TEST(SharpSuFlash, BlockEraseIgnoresASecondConfirmWhileBusy) {
    Sharp chip;
    fill_pattern(chip.flash);
    const uint32_t block = 9 * SharpSuFlash::BLOCK;
    write_cycles(chip.flash, {{block, 0x20}, {block + 0x100, 0xD0}, {block, 0xD0}, {0, 0x71}});
    EXPECT_EQ(chip.flash.read(block + 2) & 0x80, 0);
    chip.wait(SharpSuFlash::ERASE_NS);
    EXPECT_EQ(chip.flash.read(block + 2), 0x80);
    EXPECT_EQ(chip.flash.read(block + 4), 0x80);
    chip.flash.write(0, 0xFF);
    EXPECT_EQ(chip.flash.read(block), 0xFF);
    EXPECT_EQ(chip.flash.read(block + SharpSuFlash::BLOCK - 1), 0xFF);
    EXPECT_EQ(chip.flash.read(block + SharpSuFlash::BLOCK), pattern(block + SharpSuFlash::BLOCK));
}

TEST(SharpSuFlash, FailuresShowInAllThreeRegistersUntilClearStatus) {
    struct Case {
        const char* what;
        sim::FlashFaults faults;
        void (*act)(SharpSuFlash&);
        uint8_t status;  // 70h
        uint8_t block;   // 71h, offset 2
        uint8_t global;  // 71h, offset 4
    };
    const Case cases[] = {
        {"erase-fail", erase_failing(),
         [](SharpSuFlash& f) {
             write_cycles(f, {{0, 0x20}, {0, 0xD0}});
         },
         0xA0, 0xA0, 0xA0},
        {"stuck-byte", stuck_at(0x05),
         [](SharpSuFlash& f) {
             load_page(f, 0, 256);
             write_page(f, 0, 256);
         },
         0x90, 0xA0, 0xA0},
        {"count low at an odd address",
         {},
         [](SharpSuFlash& f) {
             write_cycles(f, {{0, 0x0C}, {1, 0xFF}});
         },
         0xB0,
         0x80,
         0xA0},
        {"erase not confirmed",
         {},
         [](SharpSuFlash& f) {
             write_cycles(f, {{0, 0x20}, {0, 0x50}});
         },
         0xB0,
         0x80,
         0xA0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Sharp chip(c.faults);
        c.act(chip.flash);
        chip.wait(SharpSuFlash::ERASE_NS);
        chip.flash.write(0, 0x70);
        EXPECT_EQ(chip.flash.read(0), c.status);
        chip.flash.write(0, 0x71);
        EXPECT_EQ(chip.flash.read(2), c.block);
        EXPECT_EQ(chip.flash.read(4), c.global);
        chip.flash.write(0, 0x50);
        EXPECT_EQ(chip.flash.read(2), 0x80);
        EXPECT_EQ(chip.flash.read(4), 0x80);
    }
}

TEST(SharpSuFlash, NeverReadyStaysBusy) {
    Sharp chip(never_ready());
    load_page(chip.flash, 0, 256);
    write_page(chip.flash, 0, 256);
    chip.wait(1000 * SharpSuFlash::ERASE_NS);
    chip.flash.write(0, 0x71);
    EXPECT_EQ(chip.flash.read(2) & 0x80, 0);
    EXPECT_EQ(chip.flash.read(4) & 0x84, 0x04);
}

}  // namespace
}  // namespace vorpelt::testing
