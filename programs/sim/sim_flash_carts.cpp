// SPDX-License-Identifier: MIT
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
            case FaultKind::PULL_AFTER:  // the slot's, not the chip's (sim_machine.cpp)
                break;
        }
    }
    return flash;
}

}  // namespace

std::unique_ptr<sim::Cartridge> build_flash_cartridge(const SimOptions& options,
                                                      const sim::SimClock& clock) {
    sim::FlashFaults faults = flash_faults(options.faults);
    if (options.nintendo_flash == 1) {
        return std::make_unique<sim::NintendoFlashCart>(
            std::make_unique<sim::SharpSuFlash>(clock, std::move(faults)));
    }
    if (options.nintendo_flash == 2) {
        return std::make_unique<sim::NintendoFlashCart>(
            std::make_unique<sim::IntelJ5Flash>(clock, std::move(faults)));
    }
    if (options.flash_chip.empty()) return nullptr;
    const sim::JedecChip* chip = sim::find_jedec_chip(options.flash_chip);
    if (chip == nullptr) throw SimError("flash chip '" + options.flash_chip + "' is unknown");
    const sim::Mapper mapper = options.mapper.value_or(sim::Mapper::MBC1);
    if (mapper != sim::Mapper::MBC1 && mapper != sim::Mapper::MBC5) {
        throw SimError("an own flash cartridge has an mbc1 or an mbc5 mapper");
    }
    return std::make_unique<sim::OwnFlashCart>(
        std::make_unique<sim::JedecFlash>(*chip, clock, std::move(faults)),
        mapper == sim::Mapper::MBC5 ? sim::FlashMapper::MBC5 : sim::FlashMapper::MBC1, options.we);
}

}  // namespace vorpelt::simhost
