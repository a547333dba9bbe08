// SPDX-License-Identifier: MIT
// One parallel port reached through the kernel's ppdev driver: the five I/O addresses a
// backend uses (base to base + 4) turned into the device's calls.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/native/ppdev_io.h"

namespace vorpelt {

class PpdevPort {
  public:
    // Without EPP (has_epp false) the two EPP addresses behave as on a standard port,
    // where nothing decodes them: writes vanish and reads find an undriven bus.
    PpdevPort(uint16_t base, std::unique_ptr<PpdevIo> io, bool has_epp = true)
        : base_(base), io_(std::move(io)), has_epp_(has_epp) {}

    uint16_t base() const { return base_; }
    bool covers(uint16_t port) const { return port >= base_ && port - base_ <= 4; }

    // Both only for ports this one covers.
    void out(uint16_t port, uint8_t value);
    uint8_t in(uint16_t port);

  private:
    void enter_mode(int mode);

    uint16_t base_;
    std::unique_ptr<PpdevIo> io_;
    bool has_epp_;
    // The mode last set, so that a run of EPP data cycles costs one mode change.
    int mode_ = -1;
};

}  // namespace vorpelt
