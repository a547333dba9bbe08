#include "frontend/not_available.h"
#include "transfer/dump.h"
#include "transfer/module64.h"
#include "transfer/rom_transfer.h"
#include "transfer/sram.h"

namespace vorpelt {

void save_rom(Context& ctx, std::FILE*, MbcKind, int16_t) {
    not_available(ctx, "ROM save");
}
void verify_rom(Context& ctx, std::FILE*, MbcKind, int16_t) {
    not_available(ctx, "ROM verify");
}
void dump_page(Context& ctx, uint8_t) {
    not_available(ctx, "Page dump");
}
void sram_backup(Context& ctx, OutputFile&, SaveKind, int16_t) {
    not_available(ctx, "SRAM backup");
}
void sram_restore(Context& ctx, std::FILE*, SaveKind, int16_t) {
    not_available(ctx, "SRAM restore");
}
void sram_compare(Context& ctx, std::FILE*, SaveKind, int16_t) {
    not_available(ctx, "SRAM compare");
}
void sram_fill(Context& ctx, SaveKind, int16_t, uint8_t) {
    not_available(ctx, "SRAM fill");
}
void save_combined_module(Context& ctx, std::FILE*) {
    not_available(ctx, "64in1 module save");
}

}  // namespace vorpelt
