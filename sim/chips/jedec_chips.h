// SPDX-License-Identifier: MIT
// The 5 V flash chips that sit on the own flash cartridges, one row each. All take the
// AMD command set (unlock cycles, autoselect, byte program, chip erase); they differ in
// the address lines their command cycles compare, in how they report a running
// algorithm, in the unit they write and in their times.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <string_view>

namespace vorpelt::sim {

// What a read shows while an embedded algorithm runs.
enum class Polling {
    DQ7_DQ6_DQ5,      // data polling, toggle bit and the time-limit flag
    DQ7_DQ6_DQ5_DQ2,  // as DQ7_DQ6_DQ5, with a second toggle bit (DQ2) during an erase
    DQ7_DQ6,          // data polling and toggle bit; no time-limit flag
    DQ7,              // data polling only
};

enum class Family {
    AMD,       // byte program; F0 anywhere leaves autoselect
    ATMEL,     // as AMD
    WINBOND,   // 256-byte page writes that replace the page; ID exit by AA/55/F0 only
    MACRONIX,  // 128-byte page program (1s to 0s only); x8 commands on byte addresses
};

// How a chip's sectors lie: equal ones, or boot sectors at the bottom or the top (in
// words: 8K, 4K, 4K and 16K, beside main sectors of 32K).
enum class Sectors { UNIFORM, BOTTOM_BOOT, TOP_BOOT };

struct JedecChip {
    std::string_view name;  // as vorpelt-sim's --flash names it
    uint8_t manufacturer;
    uint8_t device;
    uint32_t size;     // bytes the cartridge reaches (a word-mode chip: its words)
    uint32_t unlock1;  // C1 and C2: the command addresses
    uint32_t unlock2;
    uint32_t compare_mask;  // address lines a command cycle compares
    Polling polling;
    Family family;
    // One byte (one word in word mode, one page for the page-writing families) and the
    // whole chip, typical and maximum. The maximum byte time is also the internal limit
    // after which a program that cannot succeed raises DQ5.
    uint64_t program_typ_ns;
    uint64_t program_max_ns;
    uint64_t erase_typ_ns;
    uint64_t erase_max_ns;
    // Made before the B revisions too, whose command lines are an open point: the chip
    // erase of that earlier part (0 where the row has none). It has no DQ2.
    uint64_t early_erase_typ_ns;
    uint64_t early_erase_max_ns;
    // The sheet writes its commands at 5555/2AAA and does not say which lines it
    // compares: the model compares those it writes (A0-A14), the a10-unlock reading A0-A10.
    bool lines_open;
    // Where its sectors lie, and the size of the equal (or main) ones in cartridge bytes.
    Sectors sectors;
    uint32_t sector_size;
    // One sector's erase (30h at an address in it), typical and maximum, without its
    // preprogramming; 0 where the model does not carry the command out: the run ends
    // there, naming it.
    uint64_t sector_erase_typ_ns;
    uint64_t sector_erase_max_ns;
    // The sheet lists erase suspend (B0h) and resume (30h); where it does not, a suspend
    // during a sector erase ends the run, naming it.
    bool erase_suspend;

    constexpr bool early_amd() const { return early_erase_max_ns != 0; }
};

constexpr uint64_t CHIP_PROGRAM_MAX_FACTOR = 3;

constexpr bool time_limit_flag(Polling polling) {
    return polling == Polling::DQ7_DQ6_DQ5 || polling == Polling::DQ7_DQ6_DQ5_DQ2;
}

constexpr uint32_t KB = 1024;
constexpr uint64_t US = 1000;
constexpr uint64_t MS = 1000 * US;
constexpr uint64_t S = 1000 * MS;

// Times, typical and maximum ("Erase and programming performance" tables: typical at
// 25 C and 5.0 V, maximum under worst-case conditions), each with its source. Where the
// maker's table could not be found the row says so and takes the most demanding figure a
// public source gives: for a maximum, the longest. The AMD-style tables give their erase
// times without the preprogramming that the chip does first ("excludes 00h programming
// prior to erasure": every byte goes to 00h before the erase); on the rows of the AMD
// family (AMD, ST, Fujitsu, Alliance) the model adds it, a whole-chip program at the
// typical byte time, and CHIP_PROGRAM_MAX_FACTOR times that under slow-erase: the whole-
// chip programming maximum AMD's tables give is three times its typical (Am29LV040B,
// 3.6 s / 10.8 s). The Atmel's one "erase cycle time", the Winbond's and the Macronix's
// erase times are taken as whole.
//   AM29F040: Am29F040B (AMD 21445): byte 7 us / 300 us, sector erase 1 s / 8 s, chip
//     erase 8 s / 64 s; DQ2 is its second toggle bit, which the Am29F040 lacks. The
//     AM29F010, 080, 016B, 032B, 200T/B and 400T/B sheets list erase suspend (B0h/30h)
//     in their command tables, whose status DQ2 is: those rows show it too (the AM29F100's
//     sheet was not found: none). Read as
//     the early Am29F040 (amd-a14): chip erase 14 s / 120 s from public notes, the
//     Am29F040 sheet itself not found.
//   AM29F010: Am29F010B (AMD 22336, revision C, November 2000): eight 16 KB sectors; its
//     performance table not found: chip erase 1 s / 15 s from public notes (also for the
//     early Am29F010, AMD 16736, whose table was not found either); byte times those of
//     the Am29F040B.
//   AM29F080 (Am29F080B, AMD 21503 revision C, April 1998, 16 sectors), AM29F016B (21444
//     revision D, November 1999, 32 sectors), AM29F032B (21610 revision D, 64 sectors):
//     the sheets' performance tables not found; the Am29F040B's byte and per-sector
//     figures, the sector erase summed over the chip: 16, 32, 64 s typical and 128, 256,
//     512 s maximum. The first two typicals match a second source and public notes:
//     Hynix's HY29F080 (revision 6.1, May 2001) byte 7 us, sector 1.0 s and chip 16 s;
//     the Am29F016 sheet as public notes quote it, sector 1 s and chip 32 s.
//   AM29F100, AM29F200T/B, AM29F400T/B (boot sectors, word mode here; Am29F400B: AMD
//     21505, one 16, two 8, one 32 and seven 64 KB sectors): tables not found (nor that
//     of Hynix's HY29F400, a second source); word program 12 us / 500 us and the
//     Am29F040B's 1 s / 8 s per sector over their 5, 7 and 11 sectors.
//   AT49F010, AT49F040(T) (Atmel): "fast erase cycle time 10 seconds", "byte-by-byte
//     programming 50 us/byte"; one figure each, used as both.
//   M29F040 (ST, November 1999): byte 10 us typical, block erase 1 s, chip erase 2.5 s
//     typical; the maxima of its table not found: the Am29F040B's 300 us and 64 s.
//   MBM29F040C (Fujitsu): the Am29F040B die (21445 is issued for both makers): its
//     figures and DQ2.
//   AS29F040 (Alliance, preliminary sheet of 2000): eight 64 KB sectors, data polling on
//     DQ7 and the toggle bit on DQ6, no DQ2; its times not found: the Am29F040B's.
//   W29C040 (Winbond, May 1999, revision A5): page write cycle 5 ms typical, chip erase
//     50 ms; the page write maximum of its table not found: 10 ms, the maximum page
//     program cycle Winbond's sheets give its smaller page-mode parts (W29EE011, July
//     1999, revision A12; W29EE512).
//     Its ID mode ("Command Codes for Product Identification and Boot Block Lockout
//     Detection"): entered by AA/55/90 or by the six cycles AA/55/80/AA/55/60 at
//     5555/2AAA, left by AA/55/F0, each taking effect after the table's 10 us pause;
//     offsets 2 and 7FFF2 give the boot block lockout, FE (not locked out) here, FF once
//     locked.
//   MX29F1610 (Macronix): sixteen 128 KB sectors, page program 3 ms and sector erase
//     150 ms typical; the MX29F1610A (PM0506, revision 1.7, June 2001) 0.9 ms and 1.3 s.
//     Neither sheet's maximum was found (their feature lists give typicals only, and
//     their performance tables were not found): the row has none. Its typicals are the
//     chip's own sectors summed, page 3 ms and chip erase 2.4 s; what slow-erase and the
//     time limit take in place of a maximum is the longest sourced figure, not a
//     maximum: the A part's typical sector erase over sixteen sectors, 20.8 s, and for a
//     page the 3 ms typical. The program refuses the chip before it writes to it.
//   UNKNOWN-ID: an AMD-set chip no table knows: the Am29F040B's figures.
// Command addresses: the AMD B-revision sheets (29F040B, 080B, 016B, 032B and the
// word-mode parts) write 555/2AA and leave A11 and up "don't care": A0-A10 compared. The
// AM29F010, Atmel, ST, Fujitsu and Alliance sheets write 5555/2AAA and do not say which
// lines are compared: the lines written, A0-A14, and A0-A10 under the a10-unlock reading.
// The W29C040 sheet gives its command addresses as "A14-A0".
// The word-mode chips (29F100, 29F200, 29F400) have only D0-D7 connected: one cartridge
// byte per word, so half the chip is reachable.
// Sector erase and erase suspend (the last three columns), after the Am29F040B (21445,
// revision E, November 2000: "Sector Erase Command Sequence", "Erase Suspend/Erase Resume
// Commands", "DQ3: Sector Erase Timer"): a 50 us time-out after each 30h in which more
// sectors are taken, DQ3 0 in it and 1 once the erase runs; B0h anywhere suspends within
// 20 us (at once in the time-out), and is ignored in a chip erase; 30h anywhere resumes.
// A sector's erase excludes its 00h programming, which is added as for a chip erase.
//   AM29F040, AM29F080, AM29F016B, AM29F032B, AM29F200T/B, AM29F400T/B: the Am29F040B's
//     1 s / 8 s per sector, whatever its size; suspend listed (above).
//   AM29F010: Am29F010B (22336 revision C) and Am29F010A (22181 revision B, March 1999):
//     "any combination of sectors can be erased", "Erase Suspend/Resume"; no sector
//     erase time found: the Am29F040B's 1 s / 8 s.
//   MBM29F040: MBM29F040C (Fujitsu DS05-20842-4E): "any combination of sectors can be
//     concurrently erased", "Erase Suspend/Resume", "a time-out of 50 us"; the
//     Am29F040B's figures, as above.
//   M29F040: the sheet (ST, November 1999) lists "multiblock erase" and "erase suspend
//     and resume modes", block erase 1 s typical; its maximum, its command table and its
//     suspend time not found: 8 s and the Am29F040B's codes and times.
//   AS29F040: eight sectors, times not found: 1 s / 8 s; suspend not listed in what was
//     found of its sheet: B0h ends the run. So for the AM29F100 (its sheet not found)
//     and UNKNOWN-ID.
//   Read as the early Am29F040 (amd-a14), whose sheet was not found, 30h ends the run.
//   The Macronix's sector erase: its time-out and status bits not found: 30h ends the
//     run. The Atmel and Winbond sheets have no sector commands.
// clang-format off
constexpr std::array<JedecChip, 19> JEDEC_CHIPS{{
    {"AM29F010",   0x01, 0x20,  128 * KB, 0x5555, 0x2AAA, 0x7FFF, Polling::DQ7_DQ6_DQ5_DQ2, Family::AMD,       7 * US, 300 * US,      1 * S,  15 * S,  1 * S,  15 * S, true, Sectors::UNIFORM, 16 * KB, 1 * S, 8 * S, true},
    {"AM29F040",   0x01, 0xA4,  512 * KB, 0x555,  0x2AA,  0x7FF,  Polling::DQ7_DQ6_DQ5_DQ2, Family::AMD,       7 * US, 300 * US,      8 * S,  64 * S, 14 * S, 120 * S, false, Sectors::UNIFORM, 64 * KB, 1 * S, 8 * S, true},
    {"AM29F080",   0x01, 0xD5, 1024 * KB, 0x555,  0x2AA,  0x7FF,  Polling::DQ7_DQ6_DQ5_DQ2, Family::AMD,       7 * US, 300 * US,     16 * S, 128 * S,  0,       0, false, Sectors::UNIFORM, 64 * KB, 1 * S, 8 * S, true},
    {"AM29F016B",  0x01, 0xAD, 2048 * KB, 0x555,  0x2AA,  0x7FF,  Polling::DQ7_DQ6_DQ5_DQ2, Family::AMD,       7 * US, 300 * US,     32 * S, 256 * S,  0,       0, false, Sectors::UNIFORM, 64 * KB, 1 * S, 8 * S, true},
    {"AM29F032B",  0x01, 0x41, 4096 * KB, 0x555,  0x2AA,  0x7FF,  Polling::DQ7_DQ6_DQ5_DQ2, Family::AMD,       7 * US, 300 * US,     64 * S, 512 * S,  0,       0, false, Sectors::UNIFORM, 64 * KB, 1 * S, 8 * S, true},
    {"AM29F100",   0x01, 0x00,   64 * KB, 0x555,  0x2AA,  0x7FF,  Polling::DQ7_DQ6_DQ5,     Family::AMD,      12 * US, 500 * US,      5 * S,  40 * S,  0,       0, false, Sectors::BOTTOM_BOOT, 32 * KB, 1 * S, 8 * S, false},
    {"AM29F200T",  0x01, 0x51,  128 * KB, 0x555,  0x2AA,  0x7FF,  Polling::DQ7_DQ6_DQ5_DQ2, Family::AMD,      12 * US, 500 * US,      7 * S,  56 * S,  0,       0, false, Sectors::TOP_BOOT, 32 * KB, 1 * S, 8 * S, true},
    {"AM29F200B",  0x01, 0x57,  128 * KB, 0x555,  0x2AA,  0x7FF,  Polling::DQ7_DQ6_DQ5_DQ2, Family::AMD,      12 * US, 500 * US,      7 * S,  56 * S,  0,       0, false, Sectors::BOTTOM_BOOT, 32 * KB, 1 * S, 8 * S, true},
    {"AM29F400T",  0x01, 0x23,  256 * KB, 0x555,  0x2AA,  0x7FF,  Polling::DQ7_DQ6_DQ5_DQ2, Family::AMD,      12 * US, 500 * US,     11 * S,  88 * S,  0,       0, false, Sectors::TOP_BOOT, 32 * KB, 1 * S, 8 * S, true},
    {"AM29F400B",  0x01, 0xAB,  256 * KB, 0x555,  0x2AA,  0x7FF,  Polling::DQ7_DQ6_DQ5_DQ2, Family::AMD,      12 * US, 500 * US,     11 * S,  88 * S,  0,       0, false, Sectors::BOTTOM_BOOT, 32 * KB, 1 * S, 8 * S, true},
    {"AT49F010",   0x1F, 0x17,  128 * KB, 0x5555, 0x2AAA, 0x7FFF, Polling::DQ7,             Family::ATMEL,    50 * US,  50 * US,     10 * S,  10 * S,  0,       0, true, Sectors::UNIFORM, 128 * KB, 0, 0, false},
    {"AT49F040",   0x1F, 0x13,  512 * KB, 0x5555, 0x2AAA, 0x7FFF, Polling::DQ7,             Family::ATMEL,    50 * US,  50 * US,     10 * S,  10 * S,  0,       0, true, Sectors::UNIFORM, 512 * KB, 0, 0, false},
    {"AT49F040T",  0x1F, 0x12,  512 * KB, 0x5555, 0x2AAA, 0x7FFF, Polling::DQ7,             Family::ATMEL,    50 * US,  50 * US,     10 * S,  10 * S,  0,       0, true, Sectors::UNIFORM, 512 * KB, 0, 0, false},
    {"M29F040",    0x20, 0xE2,  512 * KB, 0x5555, 0x2AAA, 0x7FFF, Polling::DQ7_DQ6_DQ5,     Family::AMD,      10 * US, 300 * US,   2500 * MS, 64 * S,  0,       0, true, Sectors::UNIFORM, 64 * KB, 1 * S, 8 * S, true},
    {"MBM29F040",  0x04, 0xA4,  512 * KB, 0x5555, 0x2AAA, 0x7FFF, Polling::DQ7_DQ6_DQ5_DQ2, Family::AMD,       7 * US, 300 * US,      8 * S,  64 * S,  0,       0, true, Sectors::UNIFORM, 64 * KB, 1 * S, 8 * S, true},
    {"AS29F040",   0x52, 0xA4,  512 * KB, 0x5555, 0x2AAA, 0x7FFF, Polling::DQ7_DQ6_DQ5,     Family::AMD,       7 * US, 300 * US,      8 * S,  64 * S,  0,       0, true, Sectors::UNIFORM, 64 * KB, 1 * S, 8 * S, false},
    {"W29C040",    0xDA, 0x46,  512 * KB, 0x5555, 0x2AAA, 0x7FFF, Polling::DQ7_DQ6,         Family::WINBOND,   5 * MS,  10 * MS,    50 * MS, 50 * MS,  0,       0, false, Sectors::UNIFORM, 512 * KB, 0, 0, false},
    {"MX29F1610",  0xC2, 0xF1, 2048 * KB, 0xAAAA, 0x5554, 0xFFFF, Polling::DQ7_DQ6_DQ5,     Family::MACRONIX,  3 * MS,   3 * MS,   2400 * MS, 20800 * MS, 0,    0, false, Sectors::UNIFORM, 128 * KB, 0, 0, false},
    {"UNKNOWN-ID", 0x01, 0x5A,  512 * KB, 0x555,  0x2AA,  0x7FF,  Polling::DQ7_DQ6_DQ5,     Family::AMD,       7 * US, 300 * US,      8 * S,  64 * S,  0,       0, false, Sectors::UNIFORM, 64 * KB, 1 * S, 8 * S, false},
}};
// clang-format on

// The longest chip erase any row may take, read either way, for bounds that must outlast
// every chip.
constexpr uint64_t longest_chip_erase_ns() {
    uint64_t longest = 0;
    for (const JedecChip& chip : JEDEC_CHIPS)
        longest = std::max({longest, chip.erase_max_ns, chip.early_erase_max_ns});
    return longest;
}

// The programming of every byte to 00h that an AMD-family chip erase does first, over
// size bytes (words in word mode), at the typical byte time.
constexpr uint64_t preprogram_ns(const JedecChip& chip, uint32_t size) {
    return chip.family == Family::AMD ? uint64_t{size} * chip.program_typ_ns : 0;
}

// The longest a chip erase takes in the model, preprogramming included, read either way.
constexpr uint64_t slowest_modelled_chip_erase_ns() {
    uint64_t longest = 0;
    for (const JedecChip& chip : JEDEC_CHIPS) {
        longest = std::max(longest, std::max(chip.erase_max_ns, chip.early_erase_max_ns) +
                                        CHIP_PROGRAM_MAX_FACTOR * preprogram_ns(chip, chip.size));
    }
    return longest;
}

// The sector that holds offset (a cartridge byte: a word on the word-mode chips).
constexpr uint32_t sector_of(const JedecChip& chip, uint32_t size, uint32_t offset) {
    const uint32_t main = chip.sector_size;
    if (main == 0) return 0;  // a row without sectors: the chip is one
    if (chip.sectors == Sectors::UNIFORM) return offset / main;
    // The boot sectors split one main sector: 8K, 4K, 4K, 16K words from its start.
    const auto boot = [&](uint32_t within) -> uint32_t {
        return within < main / 4 ? 0 : within < main * 3 / 8 ? 1 : within < main / 2 ? 2 : 3;
    };
    if (chip.sectors == Sectors::BOTTOM_BOOT)
        return offset < main ? boot(offset) : 3 + offset / main;
    const uint32_t mains = size / main - 1;
    if (offset < mains * main) return offset / main;
    // At the top the same sectors lie the other way round: 16K, 4K, 4K, 8K.
    return mains + 3 - boot(size - 1 - offset);
}

// The row of that name, or nullptr.
constexpr const JedecChip* find_jedec_chip(std::string_view name) {
    for (const JedecChip& chip : JEDEC_CHIPS) {
        if (chip.name == name) return &chip;
    }
    return nullptr;
}

}  // namespace vorpelt::sim
