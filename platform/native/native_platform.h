// SPDX-License-Identifier: MIT
// Linux on x86: the parallel ports through the kernel's ppdev driver where it has them,
// direct port I/O otherwise; the BIOS table from /dev/mem (or the kernel's parallel
// port list), a monotonic clock and the terminal.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "platform/native/ppdev_port.h"
#include "platform/platform.h"

namespace vorpelt {

class NativePlatform : public Platform {
  public:
    // What the deliverable hangs on decides which ports it may take and how. Only the
    // parallel-port deliverables use the kernel's devices: the 8255 cards are plain
    // ISA ports that no driver knows, so they always need direct I/O.
    enum class Interface { PARALLEL_PORT, IO_CARD };

    explicit NativePlatform(Interface interface);

    // Takes every port a run can need: each parallel port of the table through its
    // /dev/parportN when that exists, else by direct I/O, or the card ranges. Then gives
    // up root and every capability, so that the files the run opens are opened as the
    // user who started it. On failure, error is one line saying what to do.
    bool acquire_ports(std::string& error);

    void port_out(uint16_t port, uint8_t value) override;
    uint8_t port_in(uint16_t port) override;
    uint16_t bios_word(uint16_t offset) override;
    void delay(uint32_t passes) override;
    uint32_t millis() override;
    int read_key() override;

  private:
    PpdevPort* claimed(uint16_t port);

    Interface interface_;
    // BIOS data area bytes 0x08-0x0F: the LPT1-LPT4 base addresses.
    std::array<uint16_t, 4> lpt_table_{};
    std::vector<PpdevPort> ppdev_ports_;
    uint64_t start_ns_ = 0;
};

}  // namespace vorpelt
