#include "programs/sim/sim_builders.h"
#include "sim/carts/cart_factory.h"
#include "sim/carts/rom_image.h"

namespace vorpelt::simhost {

std::unique_ptr<sim::Cartridge> build_rom_cartridge(const SimOptions& options,
                                                    const sim::SimClock& clock) {
    if (!options.module64.empty()) {
        throw SimError("the 64in1 module is not simulated in this build");
    }
    std::vector<uint8_t> rom = options.rom.empty() ? sim::demo_rom() : read_file(options.rom);
    if (rom.empty()) throw SimError("ROM file '" + options.rom + "' is empty");
    auto cartridge = sim::make_rom_cartridge(std::move(rom), options.mapper, clock);
    if (!cartridge) {
        throw SimError("mapper '" + options.mapper + "' is not simulated in this build");
    }
    return cartridge;
}

}  // namespace vorpelt::simhost
