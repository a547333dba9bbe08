// SPDX-License-Identifier: MIT
// The cartridge reader on a PC parallel port, second wiring: the first wiring's latches,
// control values and nibble multiplexer, but no enable latch. The reader rests in the
// write state with no strobe bit set, and a read switches straight from one nibble to
// the other.
#pragma once

#include "bus/lpt/lpt_backend.h"

namespace vorpelt {

// The second wiring's line test (lptb_line_test.cpp).
void run_lptb_line_test(Console& console, Platform& platform, const PortWriter& write);

template <class P>
class LptbBackendOn : public LptBackendOn<P> {
    using First = LptBackendOn<P>;

  public:
    using First::First;

    uint8_t cart_read_byte(uint8_t cs) override {
        this->check_stop();
        const auto select = static_cast<uint8_t>(cs << 2);
        this->out(this->control_port_, First::CTRL_READ_LOW | select);
        const uint8_t first = this->in(this->status_port_);
        this->out(this->control_port_, First::CTRL_READ_HIGH | select);
        const uint8_t second = this->in(this->status_port_);
        this->out(this->control_port_, First::CTRL_IDLE);
        return First::assemble_nibbles(first, second);
    }
    // Nothing to enable and nothing to settle: the port is left as it stands until the
    // first operation writes it.
    void bus_open(uint16_t n) override {
        this->check_stop();
        this->find_port(this->platform_, this->console_, n);
        this->opened_ = true;
    }
    void bus_line_test() override {
        run_lptb_line_test(this->console_, this->platform_, this->line_writer());
    }

  protected:
    void idle_sequence() override {
        this->out(this->data_port_, 0);
        this->out(this->control_port_, First::CTRL_WRITE);
    }
};

using LptbBackend = LptbBackendOn<Platform>;

}  // namespace vorpelt
