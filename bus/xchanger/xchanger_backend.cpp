// SPDX-License-Identifier: MIT
#include "bus/xchanger/xchanger_backend.h"

#include "bus/parallel_port_table.h"

namespace vorpelt {

void XchangerBackend::xc_select_reg(uint8_t reg) {
    out(control_port_, CTRL_WRITE);
    if (use_spp_ != 0) {
        out(data_port_, reg);
        out(control_port_, CTRL_ADDRESS_STROBE);
        out(control_port_, CTRL_WRITE);
    } else {
        out(epp_address_port_, reg);
    }
}

void XchangerBackend::xc_write_selected(uint8_t value) {
    if (use_spp_ != 0) {
        out(data_port_, value);
        out(control_port_, CTRL_DATA_STROBE);
        out(control_port_, CTRL_WRITE);
    } else {
        out(control_port_, CTRL_WRITE);
        out(epp_data_port_, value);
    }
}

void XchangerBackend::xc_write_reg(uint8_t reg, uint8_t value) {
    xc_select_reg(reg);
    xc_write_selected(value);
}

uint8_t XchangerBackend::xc_read_selected() {
    out(control_port_, CTRL_READ);
    if (use_spp_ == 0) return in(epp_data_port_);
    out(control_port_, CTRL_READ);
    out(control_port_, CTRL_NIBBLE_LOW);
    const uint8_t first = in(status_port_);
    out(control_port_, CTRL_NIBBLE_HIGH);
    const uint8_t second = in(status_port_);
    out(control_port_, CTRL_READ);
    return assemble_nibbles(first, second);
}

uint8_t XchangerBackend::xc_read_data() {
    xc_select_reg(XC_REG_DATA);
    return xc_read_selected();
}

void XchangerBackend::xc_write_data_cycle(uint8_t value) {
    xc_select_reg(XC_REG_DATA);
    out(control_port_, CTRL_WRITE);
    if (use_spp_ != 0) {
        out(data_port_, value);
        out(control_port_, CTRL_DATA_STROBE);
        out(control_port_, CTRL_WRITE);
        // The cartridge write needs a moment longer than a register write.
        io_delay(static_cast<uint16_t>(wait_count_));
    } else {
        out(epp_data_port_, value);
    }
}

uint8_t XchangerBackend::cart_read_byte(uint8_t) {
    // The device makes ROM and RAM reads alike and asserts CS itself.
    return xc_read_data();
}

void XchangerBackend::cart_write_byte(uint8_t value, uint16_t address) {
    xc_write_reg(XC_REG_CONTROL, XC_RUN);
    xc_write_reg(XC_REG_ADDR_LOW, static_cast<uint8_t>(address & 0xFF));
    xc_write_reg(XC_REG_ADDR_HIGH, static_cast<uint8_t>(address >> 8));
    xc_write_reg(XC_REG_DATA, value);
}

void XchangerBackend::cart_write_ram(uint8_t value) {
    xc_write_reg(XC_REG_CONTROL, XC_RUN);
    xc_write_data_cycle(value);
}

void XchangerBackend::cart_write_vin(uint8_t value) {
    xc_write_reg(XC_REG_CONTROL, XC_RUN_VIN);
    xc_write_data_cycle(value);
    xc_write_reg(XC_REG_CONTROL, XC_RUN);
}

void XchangerBackend::cart_write_wr(uint8_t) {
    console_.print("  Not supported by Bung GB-Xchanger !\n");
    bus_abort();
}

void XchangerBackend::cart_set_addr_low(uint8_t value) {
    xc_write_reg(XC_REG_ADDR_LOW, value);
}
void XchangerBackend::cart_set_addr_high(uint8_t value) {
    xc_write_reg(XC_REG_ADDR_HIGH, value);
}

uint8_t XchangerBackend::xc_probe() {
    xc_write_reg(XC_REG_ADDR_HIGH, XC_PROBE_HIGH);
    xc_write_reg(XC_REG_ADDR_LOW, XC_PROBE_LOW);
    xc_select_reg(XC_REG_ADDR_HIGH);
    if (xc_read_selected() != XC_PROBE_HIGH) return 1;
    xc_select_reg(XC_REG_ADDR_LOW);
    if (xc_read_selected() != XC_PROBE_LOW) return 1;
    idle_sequence();
    return 0;
}

void XchangerBackend::start_device() {
    out(status_port_, 1);
    xc_write_reg(XC_REG_CONTROL, XC_OFF);
    xc_write_reg(XC_REG_CONTROL, XC_RUN);
}

void XchangerBackend::bus_open(uint16_t n) {
    const uint16_t base = parallel_port_base(platform_, n);
    if (base == 0) {
        console_.print("Can't find address of SPP/EPP parallel port %d...\n",
                       static_cast<int16_t>(n));
        throw ProgramEnd{1};
    }
    data_port_ = base;
    status_port_ = static_cast<uint16_t>(base + 1);
    control_port_ = static_cast<uint16_t>(base + 2);
    epp_address_port_ = static_cast<uint16_t>(base + 3);
    epp_data_port_ = static_cast<uint16_t>(base + 4);

    // Woken in whichever mode the last opening chose (EPP at the first).
    start_device();
    spp_probe_ok_ = 0;
    use_spp_ = 1;
    if (xc_probe() == 0) spp_probe_ok_ = 1;
    // EPP wins whenever it answers.
    use_spp_ = 0;
    if (xc_probe() != 0) {
        if (spp_probe_ok_ == 0) {
            console_.print("\nNo GB-Xchanger present !\a\n\n");
            throw ProgramEnd{1};
        }
        use_spp_ = 1;
    }
    console_.print("GB-Xchanger found at port %hX\n\n", base);
    opened_ = true;
    start_device();
}

void XchangerBackend::idle_sequence() {
    xc_write_reg(XC_REG_CONTROL, XC_OFF);
    out(control_port_, CTRL_OFF);
}

void XchangerBackend::bus_print_usage() {
    console_.print("\t-l\tSpecify the SPP/EPP port to use (default is 1 = LPT1)\n");
}

void XchangerBackend::bus_line_test() {
    console_.print("\n\n\nno Testprocedure implemented !\n\n");
}

}  // namespace vorpelt
