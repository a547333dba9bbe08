// SPDX-License-Identifier: MIT
#include "programs/sim/sim_builders.h"
#include "sim/carts/cart_factory.h"
#include "sim/carts/module64_cart.h"
#include "sim/carts/rom_image.h"

namespace vorpelt::simhost {

namespace {

// A module file of any other size is refused rather than padded: a short or long image
// is almost surely the wrong file, and a silently filled module would hide that.
std::unique_ptr<sim::Cartridge> build_module64(const std::string& name) {
    std::vector<uint8_t> image = read_file(name, sim::MODULE64_BYTES, "--module64");
    if (image.size() != sim::MODULE64_BYTES) {
        throw SimError("64in1 module file '" + name + "' holds " + std::to_string(image.size()) +
                       " bytes; the module takes exactly " + std::to_string(sim::MODULE64_BYTES));
    }
    return std::make_unique<sim::Module64Cart>(std::move(image));
}

}  // namespace

std::unique_ptr<sim::Cartridge> build_rom_cartridge(const SimOptions& options,
                                                    const sim::SimClock& clock) {
    if (!options.module64.empty()) return build_module64(options.module64);
    std::vector<uint8_t> rom =
        options.rom.empty() ? sim::demo_rom() : read_file(options.rom, ROM_FILE_LIMIT, "--rom");
    if (rom.empty()) throw SimError("ROM file '" + options.rom + "' is empty");
    sim::ClockTime rtc;
    if (options.rtc) {
        const auto& [hours, minutes, seconds, day] = *options.rtc;
        rtc = {.hours = hours, .minutes = minutes, .seconds = seconds, .day = day};
    }
    return sim::make_rom_cartridge(std::move(rom), options.mapper, clock, rtc,
                                   open_readings(options.other_readings));
}

}  // namespace vorpelt::simhost
