// SPDX-License-Identifier: MIT
#include "tests/system/cuse/ppdev_answers.h"

#include <linux/parport.h>
#include <linux/ppdev.h>
#include <sys/ioctl.h>

#include <cerrno>
#include <cstring>

namespace vorpelt::cuse {
namespace {

constexpr uint16_t DATA = 0;
constexpr uint16_t STATUS = 1;
constexpr uint16_t CONTROL = 2;
constexpr uint16_t EPP_ADDRESS = 3;
constexpr uint16_t EPP_DATA = 4;

template <typename T>
T take(const void* in, std::size_t size) {
    T value{};
    if (size >= sizeof value) std::memcpy(&value, in, sizeof value);
    return value;
}

template <typename T>
void give(std::vector<uint8_t>& out, T value) {
    out.resize(sizeof value);
    std::memcpy(out.data(), &value, sizeof value);
}

}  // namespace

int PpdevAnswers::ioctl(uint64_t owner, unsigned cmd, const void* in, std::size_t in_size,
                        std::vector<uint8_t>& out) {
    out.clear();
    if (cmd == PPCLAIM) {
        // The driver would make the caller wait; nothing here holds a port that long.
        if (claimed_ && owner_ != owner) return EBUSY;
        claimed_ = true;
        owner_ = owner;
        mode_ = IEEE1284_MODE_COMPAT;
        return 0;
    }
    if (cmd == PPGETMODES) {
        give<unsigned int>(out, PARPORT_MODE_PCSPP | (has_epp_ ? PARPORT_MODE_EPP : 0));
        return 0;
    }
    // Everything else needs the port claimed, as the driver's does.
    if (!holds(owner)) return EINVAL;
    switch (cmd) {
        case PPRELEASE:
            claimed_ = false;
            return 0;
        case PPWDATA:
            pc_.port_out(base_ + DATA, take<uint8_t>(in, in_size));
            return 0;
        case PPRDATA:
            give<uint8_t>(out, pc_.port_in(base_ + DATA));
            return 0;
        case PPRSTATUS:
            give<uint8_t>(out, pc_.port_in(base_ + STATUS));
            return 0;
        case PPWCONTROL:
            pc_.port_out(base_ + CONTROL, take<uint8_t>(in, in_size));
            return 0;
        case PPRCONTROL:
            give<uint8_t>(out, pc_.port_in(base_ + CONTROL));
            return 0;
        case PPSETMODE: {
            const int mode = take<int>(in, in_size);
            if ((mode & ~IEEE1284_ADDR) == IEEE1284_MODE_EPP && !has_epp_) return EINVAL;
            mode_ = mode;
            return 0;
        }
        case PPGETMODE:
            give<int>(out, mode_);
            return 0;
        case PPDATADIR:
            // The data lines' direction is a control-register bit the driver keeps; the
            // interfaces here never turn it.
            return 0;
        default:
            return ENOTTY;
    }
}

int PpdevAnswers::epp_port(uint64_t owner, uint16_t& port) const {
    if (!holds(owner) || (mode_ & ~IEEE1284_ADDR) != IEEE1284_MODE_EPP) return -EINVAL;
    port = base_ + ((mode_ & IEEE1284_ADDR) != 0 ? EPP_ADDRESS : EPP_DATA);
    return 0;
}

int PpdevAnswers::read(uint64_t owner, std::size_t size, std::vector<uint8_t>& bytes) {
    uint16_t port = 0;
    if (const int err = epp_port(owner, port)) return err;
    bytes.resize(size);
    for (uint8_t& byte : bytes)
        byte = pc_.port_in(port);
    return static_cast<int>(size);
}

int PpdevAnswers::write(uint64_t owner, const uint8_t* bytes, std::size_t size) {
    uint16_t port = 0;
    if (const int err = epp_port(owner, port)) return err;
    for (std::size_t i = 0; i < size; ++i)
        pc_.port_out(port, bytes[i]);
    return static_cast<int>(size);
}

void PpdevAnswers::release(uint64_t owner) {
    if (holds(owner)) claimed_ = false;
}

}  // namespace vorpelt::cuse
