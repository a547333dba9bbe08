#include "flash/erase.h"
#include "flash/nintendo.h"
#include "flash/program.h"
#include "frontend/not_available.h"

namespace vorpelt {

uint8_t erase_flash_cart(Context& ctx) {
    not_available(ctx, "Flash erase");
}
uint8_t nintendo_probe_maker(Context& ctx) {
    not_available(ctx, "Nintendo flash erase");
}
uint8_t nintendo_erase_type1(Context& ctx, int16_t) {
    not_available(ctx, "Nintendo flash erase");
}
uint8_t nintendo_erase_type2(Context& ctx, int16_t) {
    not_available(ctx, "Nintendo flash erase");
}
void program_from_file(Context& ctx, std::FILE*) {
    not_available(ctx, "Flash programming");
}

}  // namespace vorpelt
