// SPDX-License-Identifier: MIT
// A 5 V flash chip with the AMD command set, after one row of the chip table: unlock
// cycles on its command addresses, autoselect, byte (or page) program, chip erase and,
// where the row has them, sector erase and erase suspend, with the embedded algorithms
// running on the virtual clock and reporting through data polling while they run.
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
    // The sector erase command: its sector is taken, and the time-out begins in which
    // more sectors can be added.
    void start_sector_erase(uint32_t offset);
    void add_sector(uint32_t offset);
    // The time-out has passed (or a suspend cut it short): the erase of the sectors taken
    // starts at.
    void close_window(uint64_t at);
    // A write during a running erase: those a sector erase takes, the others ignored.
    void erase_write(uint32_t offset, uint8_t data);
    void suspend(uint64_t at);
    void resume();
    // In a sector the running or suspended erase takes (and no protected one).
    bool erasing(uint32_t offset) const;
    uint8_t suspended_status();
    uint32_t sector_count() const;
    bool sector_erase_modelled() const;
    bool suspend_modelled() const;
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
    // The erase under way or suspended: the sectors it takes, and whether it is a sector
    // erase (a chip erase cannot be suspended).
    std::vector<bool> erase_sectors_;
    bool sector_erase_ = false;
    uint64_t window_until_ = 0;  // the sector erase time-out ends then (0: none open)
    uint64_t suspend_at_ = 0;    // an asked suspend takes effect then (0: none asked)
    // A suspended erase: what it still has to do, and its outcome, kept apart from the
    // program that may run meanwhile.
    struct Suspended {
        uint64_t left_ns;
        bool fails;
        bool untouched;
    };
    std::optional<Suspended> suspended_;
};

}  // namespace vorpelt::sim
