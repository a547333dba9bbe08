// SPDX-License-Identifier: MIT
// Programming flash cartridges on the simulated machine and reading the flash back: what
// the chip holds afterwards is the file, and erased bytes beyond it.
#include <gtest/gtest.h>

#include "tests/scenario/flash_scenario.h"

namespace vorpelt::testing {
namespace {

// Sizes here are chip and file bytes. 512 * KB is a whole AM29F040 and also one of the blocks the
// program walks, so a 1 MB image covers two blocks; the largest product, 4096 * KB, is 4194304 and
// fits uint32_t easily.
constexpr uint32_t KB = 1024;

// Joins the erase line, the caller's bank walk and the closing lines into one unbroken text, so a
// match also proves that nothing else was printed between them. The walk has to bring its own
// leading newline and bytes_line its trailing one, because neither is added here. The backspaces
// are part of the expected output.
std::string own_flash_tail(const std::string& bytes_line, const std::string& walk) {
    return "Erasing GameBoy cartridge...ok\n" + walk + "\b\b\b\bs finished !\n" + bytes_line;
}

// Code 3 gives 32 KB << 3 = 262144 bytes. That is 2097152 bits in the size line and 16 banks of 16
// KB in the counter. At half a 512 KB block the image needs no "Writing MBC bank" line.
TEST(FlashProgram, AudioInSetOneBlock) {
    TempDir dir;
    const std::vector<uint8_t> rom = flash_test_rom(3, 11);  // 256 KB
    write_bytes(dir.file("game.gb"), rom);
    const SimRunResult run = run_sim(
        {"--flash", "AM29F040", "--we", "vin", "--flash-image", "flash.bin", "--", "-p", "game"},
        false, dir.path());
    EXPECT_EQ(run.status, 0);
    EXPECT_TRUE(ends_with(
        run.out,
        "\nChip size     : 2097152 bits (262144 bytes)\n"
        "Manufacturer  : AMD or TI\nDeviceType    : 29F040\n" +
            own_flash_tail("262144 bytes programmed !\n", "\nWriting bank    " + bank_counter(16))))
        << run.out;
    // The chip file is compared over its full 512 KB, so stray writes above the image are caught
    // as well as wrong bytes inside it. A result of -1 means that no byte differs. The image list
    // holds pointers, so the vectors named in it must outlive the call.
    EXPECT_EQ(
        first_difference(read_bytes(dir.file("flash.bin")), expected_flash(512 * KB, {{0, &rom}})),
        -1);
}

TEST(FlashProgram, WrSetTwoBlocks) {
    TempDir dir;
    const std::vector<uint8_t> rom = flash_test_rom(5, 12);  // 1 MB
    write_bytes(dir.file("game.gb"), rom);
    const SimRunResult run = run_sim(
        {"--flash", "AM29F016B", "--we", "wr", "--flash-image", "flash.bin", "--", "-p", "game"},
        false, dir.path());
    EXPECT_EQ(run.status, 0);
    // 1 MB is two 512 KB blocks, and the bank counter starts again in each: 32 banks of 16 KB,
    // then another 32. The MBC bank line appears once per block.
    const std::string walk = "\nWriting MBC bank 0\n\nWriting bank    " + bank_counter(32) +
                             "\nWriting MBC bank 1\n\nWriting bank    " + bank_counter(32);
    EXPECT_TRUE(ends_with(run.out, "DeviceType    : 29F016B with new programming mode\n" +
                                       own_flash_tail("1048576 bytes programmed !\n", walk)))
        << run.out;
    EXPECT_EQ(
        first_difference(read_bytes(dir.file("flash.bin")), expected_flash(2048 * KB, {{0, &rom}})),
        -1);
}

// A chip with one name does not switch the new mode on by itself; -e 1 does, for the
// options after it.
TEST(FlashProgram, EraseInNewModeBeforeProgramming) {
    TempDir dir;
    const std::vector<uint8_t> rom = flash_test_rom(4, 13);  // 512 KB
    write_bytes(dir.file("game.gb"), rom);
    // The chip starts out as all 00h. Programming can only turn 1 bits into 0, so the FFh expected
    // above the 512 KB image can come only from an erase.
    write_bytes(dir.file("flash.bin"), std::vector<uint8_t>(1024 * KB, 0x00));
    const SimRunResult run = run_sim({"--flash", "AM29F080", "--we", "wr", "--flash-image",
                                      "flash.bin", "--", "-e", "1", "-p", "game"},
                                     false, dir.path());
    EXPECT_EQ(run.status, 0);
    // rfind with position 0 can match only at the very start, which makes this a starts-with
    // check: the -e 1 erase has to be the first thing printed.
    EXPECT_EQ(run.out.rfind("\n16/32MBit Module\nErasing GameBoy cartridge...ok\n", 0), 0u);
    // The device name is followed directly by a newline, so the words "with new programming mode"
    // must be absent even though /WR commands are in use. The tail also holds a second erase, the
    // one -p makes itself. 512 KB is exactly one block, hence 32 banks and no MBC bank line.
    EXPECT_TRUE(ends_with(run.out, "DeviceType    : 29F080\n" +
                                       own_flash_tail("524288 bytes programmed !\n",
                                                      "\nWriting bank    " + bank_counter(32))))
        << run.out;
    EXPECT_EQ(
        first_difference(read_bytes(dir.file("flash.bin")), expected_flash(1024 * KB, {{0, &rom}})),
        -1);
}

// -e 1 puts the /WR command set in place for the -p after it: a 16/32-Mbit chip programs
// so only where its write enable is /WR, as on a real module of that kind.
TEST(FlashProgram, EraseInNewModeNeedsTheWrWiring) {
    struct Case {
        const char* we;
        int status;
        const char* tail;
    };
    // With vin the output has to end at the failed erase, so the run stops at -e 1 and -p never
    // starts. With wr the same command line goes through to the byte count for 256 KB.
    for (const Case& c :
         {Case{"wr", 0, "262144 bytes programmed !\n"},
          Case{"vin", 1, "Erasing GameBoy cartridge...Cartridge erase failed!\n"}}) {
        TempDir dir;
        write_bytes(dir.file("game.gb"), flash_test_rom(3, 15));
        // The name is given with its extension here, while other tests leave it off; the wr case
        // shows that this form finds the file too.
        const SimRunResult run = run_sim({"--flash", "AM29F016B", "--we", c.we, "--flash-image",
                                          "flash.bin", "--", "-e", "1", "-p", "game.gb"},
                                         false, dir.path());
        EXPECT_EQ(run.status, c.status) << c.we;
        EXPECT_TRUE(ends_with(run.out, c.tail)) << c.we << ": " << run.out;
    }
}

// A chip wired to audio-in never hears the /WR command set: it keeps showing its old data,
// here a first byte with bit 7 set, which the status poll alone takes for an erased chip.
TEST(FlashProgram, AnEraseTheChipNeverHeardFails) {
    TempDir dir;
    std::vector<uint8_t> old(512 * KB, 0x5A);
    // C3h is 1100 0011, so bit 7 reads 1 just as it would in an erased FFh. The fill value 5Ah is
    // 0101 1010 with bit 7 clear, and would not give the poll that false sign of success.
    old[0] = 0xC3;
    write_bytes(dir.file("flash.bin"), old);
    const SimRunResult run = run_sim(
        {"--flash", "AM29F040", "--we", "vin", "--flash-image", "flash.bin", "--", "-e", "1"},
        false, dir.path());
    EXPECT_EQ(run.status, 1);
    EXPECT_TRUE(ends_with(run.out, "Erasing GameBoy cartridge...Cartridge erase failed!\n"))
        << run.out;
    // The whole chip file must equal the old contents, which shows that the failure was reported
    // for a chip left untouched.
    EXPECT_EQ(read_bytes(dir.file("flash.bin")), old);
}

// -n walks the same 1 MB that -p splits into two blocks as a single run of 64 banks. The walk has
// to follow the erase line directly, so an MBC bank line in between would break the match.
TEST(FlashProgram, Mbc5StyleAddressingRunsOneCounter) {
    TempDir dir;
    const std::vector<uint8_t> rom = flash_test_rom(5, 14, 0x19);  // 1 MB, MBC5
    write_bytes(dir.file("game.gb"), rom);
    const SimRunResult run = run_sim({"--flash", "AM29F016B", "--we", "wr", "--mapper", "mbc5",
                                      "--flash-image", "flash.bin", "--", "-n", "game"},
                                     false, dir.path());
    EXPECT_EQ(run.status, 0);
    EXPECT_TRUE(ends_with(run.out, own_flash_tail("1048576 bytes programmed !\n",
                                                  "\nWriting bank    " + bank_counter(64))))
        << run.out;
    EXPECT_EQ(
        first_difference(read_bytes(dir.file("flash.bin")), expected_flash(2048 * KB, {{0, &rom}})),
        -1);
}

// startup.gb is not named on the command line, yet -m places it in block 0 and the named games in
// blocks 1 to 3. Four blocks of 512 KB fill the 2 MB chip exactly.
TEST(FlashProgram, MulticartridgeFourImagesInBlocksZeroToThree) {
    TempDir dir;
    const std::vector<uint8_t> startup = flash_test_rom(0, 20);  // 32 KB
    const std::vector<uint8_t> a = flash_test_rom(4, 21);        // 512 KB, a full block
    const std::vector<uint8_t> b = flash_test_rom(1, 22);        // 64 KB
    const std::vector<uint8_t> c = flash_test_rom(2, 23);        // 128 KB
    write_bytes(dir.file("startup.gb"), startup);
    write_bytes(dir.file("a.gb"), a);
    write_bytes(dir.file("b.gb"), b);
    write_bytes(dir.file("c.gb"), c);
    // Starting from 00h makes the gaps count: b fills 64 KB of its block, and the other 448 KB
    // must read FFh after the single erase.
    write_bytes(dir.file("flash.bin"), std::vector<uint8_t>(2048 * KB, 0x00));
    // The fourth name is taken and ignored.
    const SimRunResult run = run_sim({"--flash", "AM29F016B", "--we", "wr", "--flash-image",
                                      "flash.bin", "--", "-m", "a", "b", "c", "d"},
                                     false, dir.path());
    // No d.gb is written to the directory, and the run must still end with status 0.
    EXPECT_EQ(run.status, 0) << run.out;
    // One chip erase for the whole option, identification for every image.
    std::size_t erases = 0;
    std::size_t ids = 0;
    // Each search starts one past the previous match, since starting at the match itself would
    // find it again without end.
    for (std::size_t at = 0; (at = run.out.find("Erasing GameBoy", at)) != std::string::npos; ++at)
        ++erases;
    for (std::size_t at = 0; (at = run.out.find("Manufacturer  :", at)) != std::string::npos; ++at)
        ++ids;
    // A chip erase before each image would wipe the ones already written, so exactly one is
    // allowed. The four identifications belong to the start-up image and the three games.
    EXPECT_EQ(erases, 1u);
    EXPECT_EQ(ids, 4u);
    // The last byte count is that of c alone, 128 KB = 131072, not the sum of the four images.
    EXPECT_TRUE(ends_with(run.out, "\b\b\b\bs finished !\n131072 bytes programmed !\n\n\n"));
    EXPECT_EQ(
        first_difference(
            read_bytes(dir.file("flash.bin")),
            expected_flash(2048 * KB,
                           {{0, &startup}, {512 * KB, &a}, {1024 * KB, &b}, {1536 * KB, &c}})),
        -1);
}

// An image below one bank goes into bank 0 as far as it reaches; a file below 2 KB is
// programmed as 2048 bytes, 0xFF after its end.
TEST(FlashProgram, ImagesBelowOneBank) {
    // The three rows cover the padded case and two sizes that are reported as they are: 1000 bytes
    // become 2048, while 4 KB and 8 KB stay 4096 and 8192. Both wirings are used.
    const struct Case {
        const char* chip;
        const char* we;
        std::size_t flash_size;
        std::size_t file_size;
        const char* bytes_line;
    } cases[] = {
        {"AM29F040", "vin", 512 * KB, 1000, "2048 bytes programmed !\n"},
        {"AM29F040", "vin", 512 * KB, 4 * KB, "4096 bytes programmed !\n"},
        {"AM29F016B", "wr", 2048 * KB, 8 * KB, "8192 bytes programmed !\n"},
    };
    for (const Case& c : cases) {
        TempDir dir;
        std::vector<uint8_t> rom = flash_test_rom(0, 40);
        // Cutting the 32 KB image keeps its cartridge header at 0x100 to 0x14F, because even 1000
        // bytes reach up to 0x3E7.
        rom.resize(c.file_size);
        write_bytes(dir.file("game.gb"), rom);
        write_bytes(dir.file("flash.bin"), std::vector<uint8_t>(c.flash_size, 0x00));
        const SimRunResult run = run_sim(
            {"--flash", c.chip, "--we", c.we, "--flash-image", "flash.bin", "--", "-p", "game"},
            false, dir.path());
        EXPECT_EQ(run.status, 0) << run.out;
        EXPECT_TRUE(ends_with(run.out,
                              own_flash_tail(c.bytes_line, "\nWriting bank    " + bank_counter(1))))
            << run.out;
        // The expected flash is built from the cut file alone. The 1048 padding bytes of the
        // 1000-byte case are FFh and so look the same as erased flash.
        EXPECT_EQ(first_difference(read_bytes(dir.file("flash.bin")),
                                   expected_flash(c.flash_size, {{0, &rom}})),
                  -1)
            << c.file_size;
    }
}

// One run and its expected text. The dots stand for each 32 KB begun: 64 KB gives 2, 256 KB gives
// 8 and 1000 bytes gives 1. The bank count in erase_lines must agree with the block count the test
// works out from file_size.
struct NintendoCase {
    int type;
    std::size_t file_size;
    const char* erase_lines;
    const char* dots;
    const char* bytes_line;
};

// A file below 2 KB has size code 0: the amount is 2048 bytes, and the page or chunk in
// which the file ends is filled up with 0xFF.
TEST(FlashProgram, NintendoCartridgesBothTypes) {
    const NintendoCase cases[] = {
        {1, 64 * KB,
         "Erasing of 1 banks with 64K each...\n"
         "Erasing Nintendo Type 1 (LH28F032) flash cartridge...ok\n",
         "..", "65536 bytes programmed !\n"},
        {2, 256 * KB,
         "Erasing of 2 banks with 128K each...\n"
         "Erasing Nintendo Type 2 (DA28F320) flash cartridge...ok\n",
         "........", "262144 bytes programmed !\n"},
        {1, 1000,
         "Erasing of 1 banks with 64K each...\n"
         "Erasing Nintendo Type 1 (LH28F032) flash cartridge...ok\n",
         ".", "2048 bytes programmed !\n"},
        {2, 1000,
         "Erasing of 1 banks with 128K each...\n"
         "Erasing Nintendo Type 2 (DA28F320) flash cartridge...ok\n",
         ".", "2048 bytes programmed !\n"},
    };
    for (const NintendoCase& n : cases) {
        TempDir dir;
        // The larger rows start from a 128 KB image, which the resize below cuts to 64 KB or
        // extends to 256 KB with zero bytes; the 1000-byte rows are cut from 32 KB.
        std::vector<uint8_t> rom = flash_test_rom(n.file_size > 32 * KB ? 2 : 0, 30 + n.type);
        rom.resize(n.file_size);
        write_bytes(dir.file("game.gb"), rom);
        // Old contents of 00h tell an untouched block apart from an erased one, which reads FFh.
        write_bytes(dir.file("flash.bin"), std::vector<uint8_t>(4096 * KB, 0x00));
        const SimRunResult run = run_sim({"--nintendo-flash", std::to_string(n.type),
                                          "--flash-image", "flash.bin", "--", "-p", "game"},
                                         false, dir.path());
        EXPECT_EQ(run.status, 0) << run.out;
        const std::string device =
            n.type == 1 ? "Manufacturer  : Sharp\nDeviceType    : LH28F032SU based Nintendo flash "
                          "cartridge\n"
                        : "Manufacturer  : Intel\nDeviceType    : DA28F320J5 based Nintendo flash "
                          "cartridge\n";
        EXPECT_TRUE(ends_with(run.out, device + n.erase_lines +
                                           "Programming Nintendo flash cartridge..." + n.dots +
                                           "\nfinished !\n" + n.bytes_line))
            << run.out;
        // Blocks the driver erased are erased beyond the file; the others keep their old
        // contents.
        const std::vector<uint8_t> flash = read_bytes(dir.file("flash.bin"));
        const std::size_t erased = n.type == 1 ? 64 * KB : 128 * KB;
        // Rounds up to whole erase blocks, with at least 2048 bytes to program. 1000 bytes on type
        // 1 give (2048 + 65535) / 65536 = 1, and 256 KB on type 2 gives (262144 + 131071) / 131072
        // = 2.
        const std::size_t blocks = (std::max<std::size_t>(n.file_size, 2048) + erased - 1) / erased;
        std::vector<uint8_t> expected(4096 * KB, 0x00);
        // The erased blocks are filled before the image is copied in; the other way round the fill
        // would overwrite the image.
        std::fill_n(expected.begin(), blocks * erased, 0xFF);
        std::copy(rom.begin(), rom.end(), expected.begin());
        EXPECT_EQ(first_difference(flash, expected), -1) << "type " << n.type << " " << n.file_size;
    }
}

// The same 4 Mbit chip is erased through both command sets, so the module heading follows the
// value given to -e and not the chip. The output is compared whole, which means -e prints no
// identification lines.
TEST(FlashErase, OwnCartridgesInEitherCommandSet) {
    struct Case {
        const char* we;
        const char* type;
        const char* heading;
    } cases[] = {{"vin", "0", "4MBit Module\n"}, {"wr", "1", "16/32MBit Module\n"}, {"wr", "", ""}};
    for (const Case& c : cases) {
        TempDir dir;
        write_bytes(dir.file("flash.bin"), std::vector<uint8_t>(512 * KB, 0x00));
        std::vector<std::string> args{"--flash",       "AM29F040",  "--we", c.we,
                                      "--flash-image", "flash.bin", "--",   "-e"};
        // With no value, -e is the 16/32 Mbit erase.
        if (*c.type != 0) args.emplace_back(c.type);
        const SimRunResult run = run_sim(args, false, dir.path());
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(run.out, std::string("\n") +
                               (*c.heading != 0 ? c.heading : "16/32MBit Module\n") +
                               "Erasing GameBoy cartridge...ok\n");
        EXPECT_EQ(read_bytes(dir.file("flash.bin")), std::vector<uint8_t>(512 * KB, 0xFF));
    }
}

// Both types get the same value 2, so the type named in the message has to come from the program
// telling the chips apart. Unlike -p, which erases just the blocks its image needs, this clears
// all 4 MB.
TEST(FlashErase, NintendoCartridgesWholeChip) {
    for (int type : {1, 2}) {
        TempDir dir;
        write_bytes(dir.file("flash.bin"), std::vector<uint8_t>(4096 * KB, 0x00));
        const SimRunResult run = run_sim({"--nintendo-flash", std::to_string(type), "--flash-image",
                                          "flash.bin", "--", "-e", "2"},
                                         false, dir.path());
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(run.out,
                  std::string("\n32MBit Module\n") +
                      (type == 1 ? "Erasing Nintendo Type 1 (LH28F032) flash cartridge...ok\n"
                                 : "Erasing Nintendo Type 2 (DA28F320) flash cartridge...ok\n"));
        EXPECT_EQ(first_difference(read_bytes(dir.file("flash.bin")),
                                   std::vector<uint8_t>(4096 * KB, 0xFF)),
                  -1);
    }
}

}  // namespace
}  // namespace vorpelt::testing
