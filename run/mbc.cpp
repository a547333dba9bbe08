#include "run/mbc.h"

namespace vorpelt {

void mbc_reset(Bus& bus) {
    bus.cart_write_byte(0, 0x6000);
    bus.cart_write_byte(0, 0x4000);
    bus.cart_write_byte(1, 0x6000);
    bus.cart_write_byte(0, 0x2100);
    bus.cart_write_byte(0, 0x0000);
}

void mbc_select_outer(Bus& bus, uint8_t mode, uint8_t outer) {
    bus.cart_write_byte(mode, 0x6000);
    bus.cart_write_byte(outer, 0x4000);
}

}  // namespace vorpelt
