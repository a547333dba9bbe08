// SPDX-License-Identifier: MIT
#include "platform/native/ppdev_device.h"

#include <fcntl.h>
#include <linux/parport.h>
#include <linux/ppdev.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace vorpelt {

std::unique_ptr<PpdevDevice> PpdevDevice::claim(const std::string& path, std::string& error) {
    // Non-blocking, because the driver retries an unanswered EPP read for ever on a
    // blocking descriptor; with O_NONBLOCK it reports the time-out instead.
    const int fd = open(path.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        const int err = errno;
        error = "cannot open " + path + " (" + std::strerror(err) + ")";
        if (err == EACCES) error += ": add the user to the group that owns it (usually lp)";
        return nullptr;
    }
    // Waits while another program holds the port, as a printer job would.
    if (ioctl(fd, PPCLAIM) != 0) {
        error = "cannot claim " + path + " (" + std::strerror(errno) + ")";
        close(fd);
        return nullptr;
    }
    // A driver that cannot tell its modes gets the standard port only.
    unsigned int modes = 0;
    const bool has_epp = ioctl(fd, PPGETMODES, &modes) == 0 && (modes & PARPORT_MODE_EPP) != 0;
    return std::unique_ptr<PpdevDevice>(new PpdevDevice(fd, has_epp));
}

PpdevDevice::~PpdevDevice() {
    ioctl(fd_, PPRELEASE);
    close(fd_);
}

// On a claimed port these ioctls only move a byte to or from a register; the driver has
// no failure to report for them.
void PpdevDevice::write_data(uint8_t value) {
    ioctl(fd_, PPWDATA, &value);
}

uint8_t PpdevDevice::read_data() {
    uint8_t value = 0xFF;
    ioctl(fd_, PPRDATA, &value);
    return value;
}

void PpdevDevice::write_control(uint8_t value) {
    ioctl(fd_, PPWCONTROL, &value);
}

uint8_t PpdevDevice::read_control() {
    uint8_t value = 0xFF;
    ioctl(fd_, PPRCONTROL, &value);
    return value;
}

uint8_t PpdevDevice::read_status() {
    uint8_t value = 0xFF;
    ioctl(fd_, PPRSTATUS, &value);
    return value;
}

void PpdevDevice::set_mode(int mode) {
    ioctl(fd_, PPSETMODE, &mode);
}

bool PpdevDevice::write_cycle(uint8_t value) {
    return write(fd_, &value, 1) == 1;
}

bool PpdevDevice::read_cycle(uint8_t& value) {
    return read(fd_, &value, 1) == 1;
}

}  // namespace vorpelt
