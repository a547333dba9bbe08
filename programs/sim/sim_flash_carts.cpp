// SPDX-License-Identifier: MIT
#include <algorithm>
#include <string>

#include "programs/sim/sim_builders.h"
#include "sim/carts/flash_nintendo_cart.h"
#include "sim/carts/flash_own_cart.h"
#include "sim/chips/intel_flash.h"
#include "sim/chips/jedec_flash.h"
#include "sim/chips/sharp_flash.h"

namespace vorpelt::simhost {
namespace {

sim::FlashFaults flash_faults(const std::vector<Fault>& faults) {
    sim::FlashFaults flash;
    for (const Fault& fault : faults) {
        switch (fault.kind) {
            case FaultKind::STUCK_BYTE:
                flash.stuck_offsets.push_back(uint32_t(fault.arg));
                break;
            case FaultKind::ERASE_FAIL:
                flash.erase_fail = true;
                break;
            case FaultKind::NEVER_READY:
                flash.never_ready = true;
                break;
            case FaultKind::SLOW_ERASE:
                flash.slow_erase = true;
                break;
            case FaultKind::PROTECTED:
                flash.protected_sectors.push_back(uint32_t(fault.arg));
                break;
            case FaultKind::PULL_AFTER:  // the slot's, not the chip's (sim_machine.cpp)
                break;
        }
    }
    return flash;
}

// The chip as the options describe it, faults, readings and size cap included.
template <typename Chip, typename... Args>
std::unique_ptr<Chip> make_chip(const SimOptions& options, uint32_t size, Args&&... args) {
    if (options.flash_bytes_cap != 0) size = std::min(size, options.flash_bytes_cap);
    auto chip =
        std::make_unique<Chip>(std::forward<Args>(args)..., flash_faults(options.faults), size);
    chip->set_readings(open_readings(options.other_readings));
    return chip;
}

// Sector protection is modelled on the AMD-family chips, whose sheets give its timing,
// and only on a sector the chip has.
void check_protected(const SimOptions& options, const sim::JedecChip* chip) {
    for (const Fault& fault : options.faults) {
        if (fault.kind != FaultKind::PROTECTED) continue;
        if (chip == nullptr || chip->family != sim::Family::AMD)
            throw SimError("--fault protected:SECTOR needs a --flash chip of the AMD family");
        const uint32_t size = options.flash_bytes_cap != 0
                                  ? std::min(chip->size, options.flash_bytes_cap)
                                  : chip->size;
        if (fault.arg > sim::sector_of(*chip, size, size - 1)) {
            throw SimError("the " + std::string(chip->name) + " has no sector " +
                           std::to_string(fault.arg));
        }
    }
}

}  // namespace

sim::OpenReadings open_readings(const std::vector<OtherReading>& others) {
    sim::OpenReadings readings;
    for (const OtherReading other : others) {
        switch (other) {
            case OtherReading::SHARP_BIT2:
                readings.sharp_bit2_available = true;
                break;
            case OtherReading::INTEL_COUNT:
                readings.intel_count_whole_byte = true;
                break;
            case OtherReading::AMD_A14:
                readings.early_amd_a14 = true;
                break;
            case OtherReading::AUTOSELECT_COMMANDS:
                readings.autoselect_commands = true;
                break;
            case OtherReading::A10_UNLOCK:
                readings.a10_unlock = true;
                break;
            case OtherReading::TAMA5_BEFORE_UNLOCK:
                readings.tama5_before_unlock = true;
                break;
        }
    }
    return readings;
}

std::unique_ptr<sim::Cartridge> build_flash_cartridge(const SimOptions& options,
                                                      const sim::SimClock& clock) {
    if (options.nintendo_flash != 0) check_protected(options, nullptr);
    if (options.nintendo_flash == 1) {
        return std::make_unique<sim::NintendoFlashCart>(
            make_chip<sim::SharpSuFlash>(options, sim::SharpSuFlash::SIZE, clock));
    }
    if (options.nintendo_flash == 2) {
        return std::make_unique<sim::NintendoFlashCart>(
            make_chip<sim::IntelJ5Flash>(options, sim::IntelJ5Flash::SIZE, clock));
    }
    if (options.flash_chip.empty()) return nullptr;
    const sim::JedecChip* chip = sim::find_jedec_chip(options.flash_chip);
    if (chip == nullptr) throw SimError("flash chip '" + options.flash_chip + "' is unknown");
    check_protected(options, chip);
    const sim::Mapper mapper = options.mapper.value_or(sim::Mapper::MBC1);
    if (mapper != sim::Mapper::MBC1 && mapper != sim::Mapper::MBC5) {
        throw SimError("an own flash cartridge has an mbc1 or an mbc5 mapper");
    }
    auto flash = make_chip<sim::JedecFlash>(options, chip->size, *chip, clock);
    if (options.erase_ms) flash->set_chip_erase_ns(uint64_t{*options.erase_ms} * sim::MS);
    return std::make_unique<sim::OwnFlashCart>(
        std::move(flash),
        mapper == sim::Mapper::MBC5 ? sim::FlashMapper::MBC5 : sim::FlashMapper::MBC1, options.we);
}

}  // namespace vorpelt::simhost
