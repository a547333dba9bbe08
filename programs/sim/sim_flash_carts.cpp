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
        if (fault.kind == "stuck-byte") flash.stuck_offsets.push_back(uint32_t(fault.arg));
        if (fault.kind == "erase-fail") flash.erase_fail = true;
        if (fault.kind == "never-ready") flash.never_ready = true;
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
    if (!options.mapper.empty() && options.mapper != "mbc1" && options.mapper != "mbc5") {
        throw SimError("an own flash cartridge has an mbc1 or an mbc5 mapper");
    }
    const auto mapper = options.mapper == "mbc5" ? sim::FlashMapper::MBC5 : sim::FlashMapper::MBC1;
    const auto write_enable = options.we == "wr" ? sim::Strobe::WR : sim::Strobe::VIN;
    return std::make_unique<sim::OwnFlashCart>(
        std::make_unique<sim::JedecFlash>(*chip, clock, std::move(faults)), mapper, write_enable);
}

}  // namespace vorpelt::simhost
