// SPDX-License-Identifier: MIT
// A 5 V flash chip with the AMD command set, after one row of the chip table: unlock
// cycles on its command addresses, autoselect, byte (or page) program and chip erase,
// with the embedded algorithms running on the virtual clock and reporting through data
// polling while they run.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "sim/chips/flash_chip.h"
#include "sim/chips/jedec_chips.h"

namespace vorpelt::sim {

class JedecFlash : public FlashChip {
  public:
    // size: the row's, or a power of two below it for a machine that caps its flash.
    JedecFlash(const JedecChip& chip, const SimClock& clock, FlashFaults faults, uint32_t size);
    JedecFlash(const JedecChip& chip, const SimClock& clock, FlashFaults faults)
        : JedecFlash(chip, clock, std::move(faults), chip.size) {}

    uint8_t read(uint32_t offset) override;
    void write(uint32_t offset, uint8_t data) override;
    void complete_erase() override;

    const JedecChip& chip() const { return chip_; }
    // A chip erase takes ns instead of the row's typical time, so that a machine whose
    // clock is slow to pass need not wait out seconds of it; slow-erase still takes the
    // maximum.
    void set_chip_erase_ns(uint64_t ns) { chip_erase_ns_ = ns; }

  private:
    // Where the command state machine stands between write cycles.
    enum class Step {
        READY,
        UNLOCKED,        // AA at C1
        COMMAND,         // AA at C1, 55 at C2
        PROGRAM,         // ... A0 at C1: the next write is the data
        ERASE_UNLOCK,    // ... 80 at C1
        ERASE_UNLOCKED,  // ... 80, AA at C1
        ERASE_COMMAND,   // ... 80, AA, 55 at C2
        PAGE_LOAD,       // page families: bytes of one page are being taken
    };
    enum class Algorithm { NONE, PROGRAM, ERASE, PAGE };

    void settle();
    void finish();
    void invalid_cycle();
    void command_cycle(uint32_t offset, uint8_t data);
    // Throws UnmodelledCommand for a last erase cycle the sheet defines but the model
    // does not carry out.
    void refuse_unmodelled(uint8_t data, bool at_c1) const;
    void start(Algorithm algorithm, uint64_t at, uint64_t duration);
    void start_program(uint32_t offset, uint8_t data);
    void load_page(uint32_t offset, uint8_t data);
    void start_page(uint64_t at);
    uint8_t status(uint32_t offset);
    uint8_t identifier(uint32_t offset) const;
    // In a sector the protected fault names.
    bool guarded(uint32_t offset) const;
    void start_chip_erase();
    // Enters or leaves autoselect (Winbond's ID mode after its pause).
    void set_autoselect(bool on);
    bool in_autoselect() const;
    bool page_family() const;
    // Read as a part made before the B revisions (the amd-a14 reading).
    bool early_part() const;
    uint64_t chip_erase_duration() const;
    uint32_t page_size() const;

    const JedecChip& chip_;
    Step step_ = Step::READY;
    bool autoselect_ = false;
    bool id_mode_before_ = false;  // the mode shown until the Winbond's pause ends
    uint64_t id_pause_until_ = 0;
    Algorithm algorithm_ = Algorithm::NONE;
    uint64_t busy_until_ = 0;
    bool fails_ = false;      // the running algorithm runs into its time limit
    bool timed_out_ = false;  // it did: status (DQ5 set) until F0
    bool untouched_ = false;  // it met only protected sectors: it ends changing nothing
    bool toggle_ = false;
    uint8_t polled_ = 0;  // the data whose bit 7 reads complemented while busy
    uint32_t target_ = 0;
    uint32_t page_base_ = 0;
    std::vector<uint8_t> page_data_;
    std::vector<bool> page_loaded_;
    uint64_t last_load_ns_ = 0;
    std::optional<uint64_t> chip_erase_ns_;
};

}  // namespace vorpelt::sim
