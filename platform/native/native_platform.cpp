// SPDX-License-Identifier: MIT
#include "platform/native/native_platform.h"

#include <linux/capability.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "console/key_input.h"
#include "platform/native/lpt_table.h"
#include "platform/native/port_choice.h"
#include "platform/native/ppdev_device.h"

#if defined(__x86_64__) || defined(__i386__)
#include <sys/io.h>
#define VORPELT_HAVE_PORT_IO 1
#endif

namespace vorpelt {
namespace {

uint64_t monotonic_ns() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<uint64_t>(now.tv_sec) * 1000000000u + static_cast<uint64_t>(now.tv_nsec);
}

struct PortRange {
    unsigned long first;
    unsigned long count;
};

// The 8255 cards' three possible bases, eight ports each.
constexpr PortRange CARD_RANGES[] = {{0x210, 8}, {0x300, 8}, {0x310, 8}};

bool exists(const std::string& path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0;
}

std::string device_path(unsigned index) {
    return "/dev/parport" + std::to_string(index);
}

bool take_direct(const std::vector<PortRange>& ranges, std::string& error) {
    if (ranges.empty()) return true;
#ifdef VORPELT_HAVE_PORT_IO
    bool high = false;
    for (const PortRange& range : ranges) {
        if (range.first + range.count > 0x400) {
            high = true;
        } else if (ioperm(range.first, range.count, 1) != 0) {
            error = std::strerror(errno);
            return false;
        }
    }
    if (high && iopl(3) != 0) {
        error = std::strerror(errno);
        return false;
    }
    return true;
#else
    error = "this build has no port I/O for this processor";
    return false;
#endif
}

bool drop_privileges() {
    if (getegid() != getgid() && setgid(getgid()) != 0) return false;
    if (geteuid() != getuid() && setuid(getuid()) != 0) return false;
    // Clear every capability (CAP_SYS_RAWIO given by setcap among them): the port
    // permission and the devices already taken stay with the process.
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[2] = {};
    return syscall(SYS_capset, &header, data) == 0;
}

}  // namespace

NativePlatform::NativePlatform(Interface interface)
    : interface_(interface), start_ns_(monotonic_ns()) {}

bool NativePlatform::acquire_ports(std::string& error) {
    std::vector<PortRange> direct;
    if (interface_ == Interface::IO_CARD) {
        direct.assign(std::begin(CARD_RANGES), std::end(CARD_RANGES));
    } else {
        std::array<uint16_t, 4> kernel_bases{};
        std::array<bool, 4> device_files{};
        for (unsigned i = 0; i < 4; ++i) {
            kernel_bases[i] = kernel_port_base(i);
            device_files[i] = exists(device_path(i));
        }
        const std::array<PortChoice, 4> choices =
            choose_ports(read_lpt_table(), kernel_bases, device_files);
        for (unsigned i = 0; i < choices.size(); ++i) {
            lpt_table_[i] = choices[i].base;
            if (choices[i].way == PortWay::PPDEV) {
                std::unique_ptr<PpdevDevice> device = PpdevDevice::claim(device_path(i), error);
                if (!device) return false;
                ppdev_ports_.emplace_back(choices[i].base, std::move(device));
            } else if (choices[i].way == PortWay::DIRECT) {
                // Up to base + 4: the GB-Xchanger's EPP registers.
                direct.push_back({choices[i].base, 5});
            }
        }
    }
    std::string reason;
    if (!take_direct(direct, reason)) {
        error = "no access to the I/O ports (" + reason +
                "): run it as root, or give it CAP_SYS_RAWIO (setcap cap_sys_rawio+ep)";
        return false;
    }
    if (!drop_privileges()) {
        error = "cannot give up root privileges";
        return false;
    }
    return true;
}

PpdevPort* NativePlatform::claimed(uint16_t port) {
    for (PpdevPort& ppdev : ppdev_ports_) {
        if (ppdev.covers(port)) return &ppdev;
    }
    return nullptr;
}

void NativePlatform::port_out(uint16_t port, uint8_t value) {
    if (PpdevPort* ppdev = claimed(port)) return ppdev->out(port, value);
#ifdef VORPELT_HAVE_PORT_IO
    outb(value, port);
#else
    (void)value;
#endif
}

uint8_t NativePlatform::port_in(uint16_t port) {
    if (PpdevPort* ppdev = claimed(port)) return ppdev->in(port);
#ifdef VORPELT_HAVE_PORT_IO
    return inb(port);
#else
    return 0xFF;
#endif
}

uint16_t NativePlatform::bios_word(uint16_t offset) {
    if (offset >= 0x08 && offset < 0x10 && (offset & 1) == 0) return lpt_table_[(offset - 8) / 2];
    return 0;
}

void NativePlatform::delay(uint32_t passes) {
    // volatile keeps the compiler from removing a loop whose only effect is time.
    volatile uint32_t remaining = passes;
    while (remaining != 0) {
        const uint32_t next = remaining - 1;
        remaining = next;
    }
}

uint32_t NativePlatform::millis() {
    return static_cast<uint32_t>((monotonic_ns() - start_ns_) / 1000000u);
}

int NativePlatform::read_key() {
    return read_key_without_echo();
}

}  // namespace vorpelt
