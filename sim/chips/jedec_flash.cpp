// SPDX-License-Identifier: MIT
#include "sim/chips/jedec_flash.h"

namespace vorpelt::sim {
namespace {

// A page write begins once no byte has been loaded for this long.
constexpr uint64_t PAGE_LOAD_WINDOW_NS = 200 * US;

// The command bytes of the AMD command set, as the data sheets give them.
constexpr uint8_t UNLOCK_1 = 0xAA;
constexpr uint8_t UNLOCK_2 = 0x55;
constexpr uint8_t AUTOSELECT = 0x90;
constexpr uint8_t PROGRAM = 0xA0;
constexpr uint8_t ERASE_SETUP = 0x80;
constexpr uint8_t CHIP_ERASE = 0x10;
constexpr uint8_t READ_RESET = 0xF0;
// After the erase prefix (AA 55 80 AA 55), beside chip erase.
constexpr uint8_t SECTOR_ERASE = 0x30;        // at an address in the sector
constexpr uint8_t BOOT_BLOCK_LOCKOUT = 0x40;  // Atmel, at C1; not carried out
constexpr uint8_t ID_ENTRY_SIX = 0x60;        // Winbond's six-cycle ID entry, at C1
// One cycle each, at any address.
constexpr uint8_t ERASE_SUSPEND = 0xB0;
constexpr uint8_t ERASE_RESUME = 0x30;

// After a sector erase command the chip waits this long for more sectors, each one
// starting the wait again; then the erase begins (Am29F040B, MBM29F040C: "a time-out of
// 50 us"). A suspend asked once the erase runs takes effect within 20 us ("a maximum of
// 20 us"): the model takes all of it.
constexpr uint64_t SECTOR_ERASE_WINDOW_NS = 50 * US;
constexpr uint64_t ERASE_SUSPEND_NS = 20 * US;

// A program or erase that meets only protected sectors shows its status this long, then
// the chip reads its array again, the data unchanged (Am29F040B: "approximately 2 us"
// for a program, "approximately 100 us" for an erase whose sectors are all protected).
constexpr uint64_t PROTECTED_PROGRAM_NS = 2 * US;
constexpr uint64_t PROTECTED_ERASE_NS = 100 * US;

// Winbond's ID mode is entered and left only after this pause; the reads before it ends
// still see the mode the chip was in.
constexpr uint64_t WINBOND_ID_PAUSE_NS = 10 * US;
// Winbond's boot block lockout byte (offsets 2 and 7FFF2 in ID mode): FE while the boot
// blocks can still be programmed, FF once locked out.
constexpr uint8_t WINBOND_NOT_LOCKED_OUT = 0xFE;

}  // namespace

JedecFlash::JedecFlash(const JedecChip& chip, const SimClock& clock, FlashFaults faults,
                       uint32_t size)
    : FlashChip(size, clock, std::move(faults)), chip_(chip) {}

bool JedecFlash::page_family() const {
    return chip_.family == Family::WINBOND || chip_.family == Family::MACRONIX;
}

uint32_t JedecFlash::page_size() const {
    return chip_.family == Family::WINBOND ? 256 : 128;
}

// Time is looked at only when the chip is accessed: whatever should have ended by now
// has ended.
void JedecFlash::settle() {
    if (step_ == Step::PAGE_LOAD && now() >= last_load_ns_ + PAGE_LOAD_WINDOW_NS) {
        step_ = Step::READY;
        start_page(last_load_ns_ + PAGE_LOAD_WINDOW_NS);
    }
    if (window_until_ != 0 && now() >= window_until_) close_window(window_until_);
    // An erase that ends before the suspend takes effect just ends.
    if (suspend_at_ != 0 && now() >= suspend_at_ && busy_until_ > suspend_at_) suspend(suspend_at_);
    if (algorithm_ != Algorithm::NONE && !timed_out_ && now() >= busy_until_) finish();
}

void JedecFlash::complete_erase() {
    if (window_until_ != 0) close_window(window_until_);
    if (algorithm_ == Algorithm::ERASE && !timed_out_ && busy_until_ != NEVER) finish();
}

bool JedecFlash::early_part() const {
    return chip_.early_amd() && readings_.early_amd_a14;
}

// Slow-erase takes the maximum of the part the chip is read as; --erase-time stands in
// for the whole typical time. The AMD-style sheets' erase times leave out the programming
// of every byte to 00h that the chip does first: it is added, so that no simulated erase
// is shorter than a real one.
uint64_t JedecFlash::chip_erase_duration() const {
    const bool early = early_part();
    const uint64_t preprogram = preprogram_ns(chip_, size());
    if (faults_.slow_erase) {
        return (early ? chip_.early_erase_max_ns : chip_.erase_max_ns) +
               CHIP_PROGRAM_MAX_FACTOR * preprogram;
    }
    return chip_erase_ns_.value_or((early ? chip_.early_erase_typ_ns : chip_.erase_typ_ns) +
                                   preprogram);
}

bool JedecFlash::guarded(uint32_t offset) const {
    return chip_.family == Family::AMD && faults_.is_protected(sector_of(chip_, size(), offset));
}

bool JedecFlash::erasing(uint32_t offset) const {
    const uint32_t sector = sector_of(chip_, size(), offset);
    return sector < erase_sectors_.size() && erase_sectors_[sector] && !guarded(offset);
}

uint32_t JedecFlash::sector_count() const {
    return sector_of(chip_, size(), size() - 1) + 1;
}

// The parts before the B revisions (the amd-a14 reading) have a sheet that was not found.
bool JedecFlash::sector_erase_modelled() const {
    return chip_.sector_erase_max_ns != 0 && !early_part();
}

bool JedecFlash::suspend_modelled() const {
    return chip_.erase_suspend && !early_part();
}

void JedecFlash::finish() {
    suspend_at_ = 0;  // a suspend asked too late to take effect
    if (untouched_) {
        algorithm_ = Algorithm::NONE;
        return;
    }
    if (fails_) {
        // The bits that can go to 0 have done so; a 1 asked of a 0 stays 0. A stuck byte
        // takes nothing.
        if (algorithm_ == Algorithm::PROGRAM && !faults_.stuck(target_)) array_[target_] &= polled_;
        // Without a time-limit flag the chip simply stops there.
        if (time_limit_flag(chip_.polling)) {
            timed_out_ = true;
        } else {
            algorithm_ = Algorithm::NONE;
        }
        return;
    }
    switch (algorithm_) {
        case Algorithm::PROGRAM:
            array_[target_] = polled_;
            break;
        case Algorithm::ERASE:
            for (uint32_t offset = 0; offset < size(); ++offset) {
                if (erasing(offset)) array_[offset] = 0xFF;
            }
            break;
        case Algorithm::PAGE:
            for (uint32_t i = 0; i < page_size(); ++i) {
                const uint32_t offset = page_base_ + i;
                if (faults_.stuck(offset)) continue;
                // A Winbond page write replaces the whole page; unloaded bytes become FFh.
                if (page_loaded_[i]) {
                    array_[offset] = page_data_[i];
                } else if (chip_.family == Family::WINBOND) {
                    array_[offset] = 0xFF;
                }
            }
            break;
        case Algorithm::NONE:
            break;
    }
    algorithm_ = Algorithm::NONE;
}

void JedecFlash::start(Algorithm algorithm, uint64_t at, uint64_t duration) {
    algorithm_ = algorithm;
    autoselect_ = false;
    timed_out_ = false;
    untouched_ = false;
    busy_until_ = end_of(at, duration);
}

void JedecFlash::start_program(uint32_t offset, uint8_t data) {
    target_ = offset;
    polled_ = data;
    if (guarded(offset)) {
        fails_ = false;
        start(Algorithm::PROGRAM, now(), PROTECTED_PROGRAM_NS);
        untouched_ = true;
        return;
    }
    // Programming only turns 1s into 0s.
    fails_ = faults_.stuck(offset) || (data & ~array_[offset]) != 0;
    const bool flagged = time_limit_flag(chip_.polling);
    // One that cannot succeed gives up at the chip's internal limit, its maximum time.
    start(Algorithm::PROGRAM, now(),
          fails_ && flagged ? chip_.program_max_ns : chip_.program_typ_ns);
}

void JedecFlash::load_page(uint32_t offset, uint8_t data) {
    const uint32_t base = offset & ~(page_size() - 1);
    if (step_ != Step::PAGE_LOAD) {
        step_ = Step::PAGE_LOAD;
        page_base_ = base;
        page_data_.assign(page_size(), 0xFF);
        page_loaded_.assign(page_size(), false);
    }
    if (base != page_base_) return;  // only the page of the first byte is taken
    page_data_[offset - base] = data;
    page_loaded_[offset - base] = true;
    polled_ = data;
    last_load_ns_ = now();
}

void JedecFlash::start_page(uint64_t at) {
    fails_ = false;
    if (chip_.family == Family::MACRONIX) {
        for (uint32_t i = 0; i < page_size(); ++i) {
            const uint32_t offset = page_base_ + i;
            if (page_loaded_[i] &&
                (faults_.stuck(offset) || (page_data_[i] & ~array_[offset]) != 0)) {
                fails_ = true;
            }
        }
    }
    start(Algorithm::PAGE, at, chip_.program_typ_ns);
}

// Protected sectors are left out of a chip erase; with every one protected there is
// nothing to erase.
void JedecFlash::start_chip_erase() {
    erase_sectors_.assign(sector_count(), true);
    sector_erase_ = false;
    bool any = false;
    for (uint32_t offset = 0; offset < size() && !any; offset += KB)
        any = !guarded(offset);
    if (any) {
        start(Algorithm::ERASE, now(), chip_erase_duration());
        return;
    }
    fails_ = false;
    start(Algorithm::ERASE, now(), PROTECTED_ERASE_NS);
    untouched_ = true;
}

void JedecFlash::start_sector_erase(uint32_t offset) {
    erase_sectors_.assign(sector_count(), false);
    sector_erase_ = true;
    fails_ = faults_.erase_fail;
    start(Algorithm::ERASE, now(), 0);
    busy_until_ = NEVER;  // until the time-out has passed
    add_sector(offset);
}

void JedecFlash::add_sector(uint32_t offset) {
    erase_sectors_[sector_of(chip_, size(), offset)] = true;
    window_until_ = now() + SECTOR_ERASE_WINDOW_NS;
}

// Each sector takes the sheet's sector erase time and the programming of its bytes to
// 00h first, as a chip erase does; protected ones are left out, and with none left the
// chip shows its status for the time of an erase that meets only protected sectors.
void JedecFlash::close_window(uint64_t at) {
    window_until_ = 0;
    uint64_t sectors = 0;
    uint32_t bytes = 0;
    std::vector<bool> counted(erase_sectors_.size(), false);
    for (uint32_t offset = 0; offset < size(); offset += KB) {
        if (!erasing(offset)) continue;
        bytes += KB;
        const uint32_t sector = sector_of(chip_, size(), offset);
        if (!counted[sector]) ++sectors;
        counted[sector] = true;
    }
    if (sectors == 0) {
        fails_ = false;
        untouched_ = true;
        busy_until_ = end_of(at, PROTECTED_ERASE_NS);
        return;
    }
    const uint64_t preprogram = preprogram_ns(chip_, bytes);
    busy_until_ = end_of(at, faults_.slow_erase ? sectors * chip_.sector_erase_max_ns +
                                                      CHIP_PROGRAM_MAX_FACTOR * preprogram
                                                : sectors * chip_.sector_erase_typ_ns + preprogram);
}

void JedecFlash::suspend(uint64_t at) {
    suspend_at_ = 0;
    suspended_ = Suspended{busy_until_ == NEVER ? NEVER : busy_until_ - at, fails_, untouched_};
    algorithm_ = Algorithm::NONE;
}

void JedecFlash::resume() {
    const Suspended erase = *suspended_;
    suspended_.reset();
    algorithm_ = Algorithm::ERASE;
    fails_ = erase.fails;
    untouched_ = erase.untouched;
    timed_out_ = false;
    busy_until_ = erase.left_ns == NEVER ? NEVER : now() + erase.left_ns;
}

// Only the sector erase command and erase suspend are taken in the time-out; any other
// write ends it, and the chip reads its array again with nothing erased. Once the erase
// runs only a suspend is taken.
void JedecFlash::erase_write(uint32_t offset, uint8_t data) {
    if (!sector_erase_) return;
    if (data == ERASE_SUSPEND && !suspend_modelled())
        throw UnmodelledCommand(chip_.name, "erase suspend (B0h)");
    if (window_until_ != 0) {
        if (data == SECTOR_ERASE) {
            add_sector(offset);
        } else if (data == ERASE_SUSPEND) {
            close_window(now());
            suspend(now());
        } else {
            window_until_ = 0;
            algorithm_ = Algorithm::NONE;
            step_ = Step::READY;
        }
        return;
    }
    if (data == ERASE_SUSPEND && suspend_at_ == 0) suspend_at_ = now() + ERASE_SUSPEND_NS;
}

// Erase-suspended sectors: DQ7 1, DQ6 still, DQ2 toggling on the parts that have it.
uint8_t JedecFlash::suspended_status() {
    if (!same_cycle_) toggle_ = !toggle_;
    const bool dq2 = chip_.polling == Polling::DQ7_DQ6_DQ5_DQ2;
    return static_cast<uint8_t>(0x80 | (dq2 && toggle_ ? 0x04 : 0x00));
}

uint8_t JedecFlash::status(uint32_t offset) {
    uint8_t value = algorithm_ == Algorithm::ERASE ? 0x00 : (~polled_ & 0x80);
    if (chip_.polling != Polling::DQ7) {
        if (!same_cycle_) toggle_ = !toggle_;
        if (toggle_) value |= 0x40;
    }
    if (time_limit_flag(chip_.polling)) {
        if (timed_out_) value |= 0x20;
        // The sector erase timer: 0 while the time-out takes more sectors, 1 once the
        // erase runs.
        if (algorithm_ == Algorithm::ERASE && window_until_ == 0) value |= 0x08;
    }
    // The second toggle bit moves with DQ6, during an erase only and in a sector being
    // erased (a chip erase erases every one not protected); the parts made before the B
    // revisions have none.
    if (chip_.polling == Polling::DQ7_DQ6_DQ5_DQ2 && !early_part() &&
        algorithm_ == Algorithm::ERASE && !untouched_ && erasing(offset) && toggle_) {
        value |= 0x04;
    }
    return static_cast<uint8_t>(value);
}

// A1 and A0 pick the code. The byte-addressed Macronix puts its 16-bit codes on even
// byte addresses; the upper halves, at the odd ones, read 00.
uint8_t JedecFlash::identifier(uint32_t offset) const {
    if (chip_.family == Family::MACRONIX && (offset & 1) != 0) return 0x00;
    const uint32_t index = (chip_.family == Family::MACRONIX ? offset >> 1 : offset) & 3;
    if (index == 0) return chip_.manufacturer;
    if (index == 1) return chip_.device;
    if (index == 2 && chip_.family == Family::WINBOND) return WINBOND_NOT_LOCKED_OUT;
    if (index == 2 && guarded(offset)) return 0x01;  // the sector's protection
    return 0x00;
}

void JedecFlash::set_autoselect(bool on) {
    if (chip_.family == Family::WINBOND) {
        id_mode_before_ = in_autoselect();
        id_pause_until_ = now() + WINBOND_ID_PAUSE_NS;
    }
    autoselect_ = on;
}

bool JedecFlash::in_autoselect() const {
    return now() < id_pause_until_ ? id_mode_before_ : autoselect_;
}

uint8_t JedecFlash::read(uint32_t offset) {
    settle();
    offset = wrap(offset);
    if (algorithm_ != Algorithm::NONE) return status(offset);
    if (in_autoselect()) return identifier(offset);
    if (suspended_ && erasing(offset)) return suspended_status();
    return array_[offset];
}

// A cycle that continues no sequence starts the next one afresh; it does not leave
// autoselect, which only a reset command ends.
void JedecFlash::invalid_cycle() {
    step_ = Step::READY;
}

void JedecFlash::write(uint32_t offset, uint8_t data) {
    settle();
    offset = wrap(offset);
    if (algorithm_ != Algorithm::NONE) {
        // Writes are ignored while an algorithm runs, but for those a sector erase takes;
        // a time-out holds until F0.
        if (timed_out_ && data == READ_RESET) {
            algorithm_ = Algorithm::NONE;
            timed_out_ = false;
            step_ = Step::READY;
            return;
        }
        if (algorithm_ == Algorithm::ERASE && !timed_out_) erase_write(offset, data);
        return;
    }
    // A suspended erase goes on at its resume, from anywhere but autoselect.
    if (suspended_ && step_ == Step::READY && data == ERASE_RESUME && !autoselect_) {
        resume();
        return;
    }
    if (step_ == Step::PAGE_LOAD) {
        load_page(offset, data);
        return;
    }
    // The cycle after A0 is data, whatever its value: an F0 there is programmed.
    if (data == READ_RESET && chip_.family != Family::WINBOND && step_ != Step::PROGRAM) {
        step_ = Step::READY;
        autoselect_ = false;
        return;
    }
    command_cycle(offset, data);
}

void JedecFlash::refuse_unmodelled(uint8_t data, bool at_c1) const {
    const bool sectors = chip_.family == Family::AMD || chip_.family == Family::MACRONIX;
    if (sectors && data == SECTOR_ERASE && !sector_erase_modelled())
        throw UnmodelledCommand(chip_.name, "sector erase (30h)");
    if (chip_.family == Family::ATMEL && data == BOOT_BLOCK_LOCKOUT && at_c1)
        throw UnmodelledCommand(chip_.name, "boot block lockout (40h)");
}

// The command state machine in one place, as the data sheets draw it: each state's
// branches are simple, there are just many states.
// NOLINTNEXTLINE(readability-function-cognitive-complexity)
void JedecFlash::command_cycle(uint32_t offset, uint8_t data) {
    const bool a14 = early_part();
    const uint32_t mask = a14                                        ? 0x7FFF
                          : chip_.lines_open && readings_.a10_unlock ? 0x7FF
                                                                     : chip_.compare_mask;
    const uint32_t unlock1 = a14 ? 0x5555 : chip_.unlock1;
    const uint32_t unlock2 = a14 ? 0x2AAA : chip_.unlock2;
    const bool at_c1 = (offset & mask) == (unlock1 & mask);
    const bool at_c2 = (offset & mask) == (unlock2 & mask);
    switch (step_) {
        case Step::READY:
            if (data == UNLOCK_1 && at_c1) {
                step_ = Step::UNLOCKED;
                return;
            }
            break;
        case Step::UNLOCKED:
            if (data == UNLOCK_2 && at_c2) {
                step_ = Step::COMMAND;
                return;
            }
            break;
        case Step::COMMAND:
            if (!at_c1) break;
            step_ = Step::READY;
            if (data == AUTOSELECT) {
                set_autoselect(true);
                return;
            }
            if (data == READ_RESET) {  // the three-cycle reset (the Winbond ID exit)
                set_autoselect(false);
                return;
            }
            // In autoselect the chip takes the reset and autoselect commands only, unless
            // read the other way.
            if (autoselect_ && !readings_.autoselect_commands) break;
            if (data == PROGRAM) {
                step_ = Step::PROGRAM;
                return;
            }
            // No erase starts while one is suspended.
            if (data == ERASE_SETUP && !suspended_) {
                step_ = Step::ERASE_UNLOCK;
                return;
            }
            break;
        case Step::PROGRAM:
            step_ = Step::READY;
            // A suspended erase's sectors take no program (as ST's sheets say it).
            if (suspended_ && erasing(offset)) return;
            if (page_family()) {
                load_page(offset, data);
            } else {
                start_program(offset, data);
            }
            return;
        case Step::ERASE_UNLOCK:
            if (data == UNLOCK_1 && at_c1) {
                step_ = Step::ERASE_UNLOCKED;
                return;
            }
            break;
        case Step::ERASE_UNLOCKED:
            if (data == UNLOCK_2 && at_c2) {
                step_ = Step::ERASE_COMMAND;
                return;
            }
            break;
        case Step::ERASE_COMMAND:
            if (data == CHIP_ERASE && at_c1) {
                step_ = Step::READY;
                fails_ = faults_.erase_fail;
                start_chip_erase();
                return;
            }
            if (data == ID_ENTRY_SIX && at_c1 && chip_.family == Family::WINBOND) {
                step_ = Step::READY;
                set_autoselect(true);
                return;
            }
            refuse_unmodelled(data, at_c1);
            if (data == SECTOR_ERASE && chip_.family == Family::AMD) {
                step_ = Step::READY;
                start_sector_erase(offset);
                return;
            }
            break;
        case Step::PAGE_LOAD:
            return;
    }
    invalid_cycle();
}

}  // namespace vorpelt::sim
