// SPDX-License-Identifier: MIT
#include "sim/interfaces/gb_xchanger.h"

namespace vorpelt::sim {
namespace {

constexpr uint8_t REG_ADDR_LOW = 0;
constexpr uint8_t REG_ADDR_HIGH = 1;
constexpr uint8_t REG_CONTROL = 2;
constexpr uint8_t REG_DATA = 3;

// Register 2: bit 1 makes register-3 writes VIN strobes instead of /WR strobes.
constexpr uint8_t MODE_VIN = 0x02;

constexpr uint8_t STROBES = CONTROL_AUTOFD | CONTROL_SELECTIN;

// The control values (bit n for control bits 0-3 = n) whose strobes stand as in control,
// for each of the four ways the two strobes can stand. A plain array, which a fuzzing
// build indexes without a call into the instrumented library.
struct StrobeTable {
    uint16_t of[4];
};
constexpr StrobeTable SAME_STROBES = [] {
    StrobeTable table{};
    for (unsigned control = 0; control < 16; ++control) {
        for (unsigned other = 0; other < 16; ++other) {
            if ((other & STROBES) == (control & STROBES))
                table.of[(control >> 1 & 1) | (control >> 2 & 2)] |=
                    static_cast<uint16_t>(1u << other);
        }
    }
    return table;
}();

uint16_t same_strobes(uint8_t control) {
    return SAME_STROBES.of[(control >> 1 & 1) | (control >> 2 & 2)];
}

}  // namespace

// The write line is sampled as the strobe is released: an address strobe ending with it
// set selects a register, a data strobe ending with it set writes one. A data strobe
// starting without it reads the selected register, and the byte stands while it lasts.
void GbXchanger::port_lines(uint8_t data, uint8_t control) {
    const auto moved = static_cast<uint8_t>(control_lines_ ^ control);
    control_lines_ = control;
    // Only a strobe that rises or falls moves the device: the data lines count only
    // then, and the write line and INIT are looked at only then or on a status read.
    set_unmoving_controls(same_strobes(control));
    const bool write_line = (control & CONTROL_STROBE) != 0;
    if ((moved & CONTROL_SELECTIN) != 0 && (control & CONTROL_SELECTIN) == 0 && write_line) {
        selected_ = data & 0x03;
        if (wave_ != nullptr) [[unlikely]]
            wave_->set(wave_selected_, selected_);
    }
    if ((moved & CONTROL_AUTOFD) == 0) return;
    if ((control & CONTROL_AUTOFD) == 0) {
        presented_.reset();
        if (write_line) write_register(data);
    } else if (!write_line) {
        presented_ = read_register();
    }
}

// The port's four phases as port_lines takes them, from control lines without a strobe:
// the write line alone moves nothing, the strobe's rise reads a data register (without
// the write line), its fall selects or writes one (with it), the write line's end
// moves nothing again. The wait line is low before the strobe and high while it stands:
// every cycle is answered.
int GbXchanger::take_epp_cycle(uint8_t control, uint8_t strobe, std::optional<uint8_t> written) {
    if (((control | control_lines_) & STROBES) != 0) return NO_CYCLE;
    uint8_t value = 0xFF;
    if (strobe == CONTROL_AUTOFD) {
        if (written) {
            write_register(*written);
        } else {
            value = read_register();
        }
    } else if (written) {
        selected_ = *written & 0x03;
    }
    // As the last phase that moved the device left it.
    control_lines_ = static_cast<uint8_t>(control | (written ? CONTROL_STROBE : 0));
    return value;
}

// While a read strobe stands, INIT low shows D0-D3 on pins 15, 13, 12, 10 (status bits
// 3-6) and INIT high D4-D7; otherwise those pins float high. The wait line (pin 11) is
// high while any strobe stands: the device answers every cycle at once.
uint8_t GbXchanger::status_pins(uint8_t control) {
    uint8_t pins = 0x78;
    if (presented_) {
        const uint8_t nibble =
            (control & CONTROL_INIT) != 0 ? *presented_ >> 4 : *presented_ & 0x0F;
        pins = static_cast<uint8_t>(nibble << 3);
    }
    if ((control & (CONTROL_AUTOFD | CONTROL_SELECTIN)) != 0) pins |= STATUS_BUSY;
    return pins;
}

// The register a data cycle reaches, and register 2 (which switches the device on and
// picks its write strobe).
void GbXchanger::attach_waveform(Waveform& wave) {
    wave_ = &wave;
    wave_selected_ = wave.declare("xchanger", "register", 2, {selected_});
    wave_mode_ = wave.declare("xchanger", "mode", 8, {mode_});
}

// A register-3 write is a whole cartridge write cycle: address and data set up, one
// strobe, everything released again.
void GbXchanger::write_cartridge(uint8_t value) {
    CartLines lines = cycle_lines();
    lines.data = value;
    lines.data_driven = true;
    connector_.drive(lines);
    CartLines strobe = lines;
    ((mode_ & MODE_VIN) != 0 ? strobe.vin : strobe.wr) = true;
    connector_.drive(strobe);
    connector_.drive(lines);
}

uint8_t GbXchanger::read_cartridge() {
    CartLines lines = cycle_lines();
    lines.rd = true;
    connector_.drive(lines);
    const uint8_t value = connector_.sample_data();
    connector_.drive(idle_lines());
    return value;
}

void GbXchanger::write_register(uint8_t value) {
    switch (selected_) {
        case REG_ADDR_LOW:
            address_low_ = value;
            break;
        case REG_ADDR_HIGH:
            address_high_ = value;
            break;
        case REG_CONTROL:
            mode_ = value;
            if (wave_ != nullptr) [[unlikely]]
                wave_->set(wave_mode_, mode_);
            break;
        case REG_DATA:
            if (on()) write_cartridge(value);
            break;
        default:
            break;
    }
    connector_.drive(idle_lines());
}

// Register 2 cannot be read: the device leaves the data lines alone and they float high.
// Switched off, the device makes no cartridge cycle for register 3.
uint8_t GbXchanger::read_register() {
    switch (selected_) {
        case REG_ADDR_LOW:
            return address_low_;
        case REG_ADDR_HIGH:
            return address_high_;
        case REG_DATA:
            return on() ? read_cartridge() : 0xFF;
        default:
            return 0xFF;
    }
}

}  // namespace vorpelt::sim
