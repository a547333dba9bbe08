#include <filesystem>
#include <system_error>

#include "programs/sim/sim_builders.h"
#include "sim/carts/cart_factory.h"
#include "sim/carts/cart_memory.h"
#include "sim/carts/module64_cart.h"
#include "sim/carts/rom_image.h"

namespace vorpelt::simhost {

namespace {

// A module file of any other size is refused rather than padded: a short or long image
// is almost surely the wrong file, and a silently filled module would hide that.
std::unique_ptr<sim::Cartridge> build_module64(const std::string& name) {
    std::vector<uint8_t> image = read_file(name, sim::MODULE64_BYTES + 1);
    if (image.size() != sim::MODULE64_BYTES) {
        std::error_code error;
        const uintmax_t length = std::filesystem::file_size(name, error);
        throw SimError("64in1 module file '" + name + "' holds " +
                       std::to_string(error ? image.size() : length) +
                       " bytes; the module takes exactly " + std::to_string(sim::MODULE64_BYTES));
    }
    return std::make_unique<sim::Module64Cart>(std::move(image));
}

// Read no further than any cartridge reaches: a larger file is the wrong file, and
// holding all of it could exhaust a 32-bit program's memory.
std::vector<uint8_t> read_rom(const std::string& name) {
    std::vector<uint8_t> rom = read_file(name, sim::MAX_ROM_BYTES + 1);
    if (rom.empty()) throw SimError("ROM file '" + name + "' is empty");
    if (rom.size() > sim::MAX_ROM_BYTES) {
        throw SimError("ROM file '" + name + "' is larger than " +
                       std::to_string(sim::MAX_ROM_BYTES) + " bytes, the most a cartridge holds");
    }
    return rom;
}

}  // namespace

std::unique_ptr<sim::Cartridge> build_rom_cartridge(const SimOptions& options,
                                                    const sim::SimClock& clock) {
    if (!options.module64.empty()) return build_module64(options.module64);
    std::vector<uint8_t> rom = options.rom.empty() ? sim::demo_rom() : read_rom(options.rom);
    sim::ClockTime rtc;
    if (options.rtc) {
        const auto& [hours, minutes, seconds, day] = *options.rtc;
        rtc = {.hours = hours, .minutes = minutes, .seconds = seconds, .day = day};
    }
    return sim::make_rom_cartridge(std::move(rom), options.mapper, clock, rtc);
}

}  // namespace vorpelt::simhost
