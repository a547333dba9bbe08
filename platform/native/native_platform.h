// Linux on x86: direct port I/O, the BIOS table from /dev/mem (or the kernel's parallel
// port list), a monotonic clock and the terminal.
#pragma once

#include <array>
#include <string>

#include "platform/platform.h"

namespace vorpelt {

class NativePlatform : public Platform {
  public:
    NativePlatform();

    // Takes permission for every port a run can need (each port the BIOS table lists and
    // the card ranges), then gives up root and every capability, so that the files the
    // run opens are opened as the user who started it. On failure, error says why.
    bool acquire_ports(std::string& error);

    void port_out(uint16_t port, uint8_t value) override;
    uint8_t port_in(uint16_t port) override;
    uint16_t bios_word(uint16_t offset) override;
    void delay(uint32_t passes) override;
    uint32_t millis() override;
    int read_key() override;

  private:
    // BIOS data area bytes 0x08-0x0F: the LPT1-LPT4 base addresses.
    std::array<uint16_t, 4> lpt_table_{};
    uint64_t start_ns_ = 0;
};

}  // namespace vorpelt
