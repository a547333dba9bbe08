// SPDX-License-Identifier: MIT
// Linux: the parallel ports through the kernel's ppdev driver where it has them, direct
// port I/O otherwise (x86 only); the BIOS table from /dev/mem, a monotonic clock and the
// terminal.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/native/port_choice.h"
#include "platform/native/ppdev_port.h"
#include "platform/platform.h"

namespace vorpelt {

// Final, so that the backend built for it calls its port accesses directly and has its
// delay loop inline.
class NativePlatform final : public Platform {
  public:
    // What the deliverable hangs on decides which ports it may take and how. Only the
    // parallel-port deliverables use the kernel's devices: the 8255 cards are plain
    // ISA ports that no driver knows, so they always need direct I/O.
    using Interface = PortKind;

    // card_bases: for IO_CARD, every base the deliverable can select (eight ports each).
    explicit NativePlatform(Interface interface, std::vector<uint16_t> card_bases = {});

    // Takes the direct port permission the run can need (the card's ranges, or the
    // parallel ports no kernel device serves), gives up what a setuid or capability
    // install lent (see drop_privileges), then opens and claims the kernel's device of
    // port 1 where it has one, as the user who started the run. On failure, error is one
    // line saying what to do.
    bool acquire_ports(std::string& error);

    void port_out(uint16_t port, uint8_t value) override;
    uint8_t port_in(uint16_t port) override;
    // The backends read a parallel port's table entry exactly when they open that port,
    // so reading it selects the port: its kernel device is claimed and the one claimed
    // before is released (a printer job waiting on it goes on).
    uint16_t bios_word(uint16_t offset) override;
    void delay(uint32_t passes) override {
        // volatile keeps the compiler from removing a loop whose only effect is time.
        volatile uint32_t remaining = passes;
        while (remaining != 0) {
            const uint32_t next = remaining - 1;
            remaining = next;
        }
    }
    uint32_t millis() override;
    int read_key() override;

  private:
    bool select(std::size_t slot, std::string& error);
    PpdevPort* claimed(uint16_t port);

    Interface interface_;
    std::vector<uint16_t> card_bases_;
    std::array<PortChoice, 4> ports_{};
    // The one kernel device held, and the port number it serves.
    std::unique_ptr<PpdevPort> claimed_;
    std::size_t claimed_slot_ = 0;
    uint64_t start_ns_ = 0;
};

}  // namespace vorpelt
