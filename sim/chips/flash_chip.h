// SPDX-License-Identifier: MIT
// A flash chip seen from the cartridge: an array of bytes addressed by chip offset, a
// command interface on its write cycles, and algorithms that take time on the machine's
// virtual clock. Faults are settings of the chip, so that a test can make it misbehave.
#pragma once

#include <algorithm>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "sim/pc/sim_clock.h"

namespace vorpelt::sim {

struct FlashFaults {
    std::vector<uint32_t> stuck_offsets;      // bytes that will not program
    bool erase_fail = false;                  // every erase ends in its failure flag
    bool never_ready = false;                 // a started algorithm never ends
    bool slow_erase = false;                  // an erase takes the data sheet's maximum time
    std::vector<uint32_t> protected_sectors;  // sectors no program or erase changes

    bool stuck(uint32_t offset) const {
        return std::find(stuck_offsets.begin(), stuck_offsets.end(), offset) != stuck_offsets.end();
    }
    bool is_protected(uint32_t sector) const {
        return std::find(protected_sectors.begin(), protected_sectors.end(), sector) !=
               protected_sectors.end();
    }
};

// Points the references leave open. The models follow the decisions (all false); each
// switch gives the other reading, so that a test can show what the program does then.
struct OpenReadings {
    // Sharp LH28F032SU global status bit 2: 1 when the page buffer can take a load,
    // rather than 1 while it cannot.
    bool sharp_bit2_available = false;
    // Intel 28F320J5 write-buffer count: the whole byte is the count, and one beyond the
    // 32-byte buffer is an invalid command sequence, rather than taken modulo 32.
    bool intel_count_whole_byte = false;
    // AMD chips made before the B revisions compare A0-A14 in command cycles (so only
    // 5555/2AAA unlock them), rather than A0-A10.
    bool early_amd_a14 = false;
    // A 5 V AMD-set chip in autoselect takes the program and erase commands as it does
    // in read mode, rather than only the reset and autoselect commands.
    bool autoselect_commands = false;
    // The chips whose sheets write their commands at 5555/2AAA without saying which lines
    // are compared compare only A0-A10 (so 555/2AA reach them too), rather than A0-A14.
    bool a10_unlock = false;
    // A Bandai TAMA5 takes its registers' nybbles from power-up, rather than only once 0Ah
    // has been written as a register number.
    bool tama5_before_unlock = false;
};

// A command the chip's data sheet defines and its model does not carry out. It ends the
// simulated run, naming the command, so that no use of it passes as if the chip had done
// it (or had ignored it, as it ignores a command it does not define).
struct UnmodelledCommand : std::runtime_error {
    UnmodelledCommand(std::string_view chip, std::string_view command)
        : std::runtime_error("the " + std::string(chip) + " was given the " + std::string(command) +
                             " command, which the simulated chip does not carry out: the run "
                             "ends here") {}
};

// The time at which an algorithm that never ends would end.
constexpr uint64_t NEVER = UINT64_MAX;

class FlashChip {
  public:
    virtual ~FlashChip() = default;

    // A read cycle at offset (taken modulo the chip's size).
    virtual uint8_t read(uint32_t offset) = 0;
    // A sample of the bus at offset, in a read cycle of its own or in the one before:
    // toggle bits move on the edge that starts a cycle, not on every look at the data.
    uint8_t sample(uint32_t offset, bool new_cycle) {
        same_cycle_ = !new_cycle;
        const uint8_t value = read(offset);
        same_cycle_ = false;
        return value;
    }
    // A write cycle at offset, taken on the rising edge of the chip's write enable.
    virtual void write(uint32_t offset, uint8_t data) = 0;

    void set_readings(const OpenReadings& readings) { readings_ = readings; }
    // A started erase runs to its end (or to its failure) without any more cycles, as
    // it does on a chip that stays powered; one that never ends stays unfinished.
    virtual void complete_erase() = 0;

    // The cells, for loading and saving a flash image.
    std::vector<uint8_t>& array() { return array_; }
    uint32_t size() const { return static_cast<uint32_t>(array_.size()); }

  protected:
    // size must be a power of two; an unprogrammed chip is erased.
    FlashChip(uint32_t size, const SimClock& clock, FlashFaults faults)
        : clock_(clock), faults_(std::move(faults)), array_(size, 0xFF) {}

    uint32_t wrap(uint32_t offset) const { return offset & (size() - 1); }
    uint64_t now() const { return clock_.now_ns; }
    // When an algorithm started at start and lasting duration ends, with never-ready in
    // mind.
    uint64_t end_of(uint64_t start, uint64_t duration) const {
        return faults_.never_ready ? NEVER : start + duration;
    }

    const SimClock& clock_;
    FlashFaults faults_;
    OpenReadings readings_;
    std::vector<uint8_t> array_;
    bool same_cycle_ = false;  // the read under way continues the last read cycle
};

}  // namespace vorpelt::sim
