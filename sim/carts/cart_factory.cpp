#include "sim/carts/cart_factory.h"

#include "sim/carts/mbc1_cart.h"
#include "sim/carts/rom_cart.h"

namespace vorpelt::sim {

std::string mapper_of_type(uint8_t cart_type) {
    if (cart_type >= 0x01 && cart_type <= 0x03) return "mbc1";
    if (cart_type == 0x05 || cart_type == 0x06) return "mbc2";
    if (cart_type >= 0x0F && cart_type <= 0x13) return "mbc3";
    if (cart_type >= 0x19 && cart_type <= 0x1E) return "mbc5";
    return "none";
}

std::size_t ram_bytes_of_code(uint8_t ram_code) {
    static constexpr std::size_t sizes[] = {0, 0x800, 0x2000, 0x8000, 0x20000, 0x10000};
    return ram_code < std::size(sizes) ? sizes[ram_code] : 0;
}

std::unique_ptr<Cartridge> make_rom_cartridge(std::vector<uint8_t> rom, const std::string& mapper,
                                              const SimClock& clock) {
    (void)clock;
    const uint8_t type = rom.size() > 0x147 ? rom[0x147] : 0;
    const std::size_t ram = ram_bytes_of_code(rom.size() > 0x149 ? rom[0x149] : 0);
    std::string kind = mapper.empty() ? mapper_of_type(type) : mapper;
    // Until the MBC3 board exists, its ROMs ride on an MBC1 board.
    if (mapper.empty() && kind == "mbc3") kind = "mbc1";
    if (kind == "none") return std::make_unique<RomCart>(std::move(rom), ram);
    if (kind == "mbc1") return std::make_unique<Mbc1Cart>(std::move(rom), ram);
    return nullptr;
}

}  // namespace vorpelt::sim
