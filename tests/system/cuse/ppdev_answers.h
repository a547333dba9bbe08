// SPDX-License-Identifier: MIT
// What a parallel-port device of the kernel's ppdev kind answers, for a port of the
// simulated PC: each ioctl and each EPP read or write becomes the port access that the
// driver would make on the hardware, so that a program's calls can be traced exactly as
// its direct port accesses are in the simulator.
#pragma once

#include <linux/parport.h>

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/platform.h"

namespace vorpelt::cuse {

class PpdevAnswers {
  public:
    // has_epp: the port lists the EPP mode (PPGETMODES), and its EPP reads and writes
    // reach base + 3 (address) and base + 4 (data).
    PpdevAnswers(Platform& pc, uint16_t base, bool has_epp)
        : pc_(pc), base_(base), has_epp_(has_epp) {}

    // One ioctl from the open file owner (any number naming one open file): in holds
    // what the caller passed, out receives what goes back (its size as the call's
    // encoding says). Returns 0 or the errno to give.
    int ioctl(uint64_t owner, unsigned cmd, const void* in, std::size_t in_size,
              std::vector<uint8_t>& out);
    // EPP cycles; a negative result is the errno.
    int read(uint64_t owner, std::size_t size, std::vector<uint8_t>& bytes);
    int write(uint64_t owner, const uint8_t* bytes, std::size_t size);
    // The file is closed: a claim it still holds ends.
    void release(uint64_t owner);

  private:
    bool holds(uint64_t owner) const { return claimed_ && owner_ == owner; }
    // The EPP register the current mode's cycles reach, or -EINVAL outside EPP modes.
    int epp_port(uint64_t owner, uint16_t& port) const;

    Platform& pc_;
    uint16_t base_;
    bool has_epp_;
    bool claimed_ = false;
    uint64_t owner_ = 0;
    int mode_ = IEEE1284_MODE_COMPAT;
};

}  // namespace vorpelt::cuse
