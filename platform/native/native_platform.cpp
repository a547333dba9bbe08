// SPDX-License-Identifier: MIT
#include "platform/native/native_platform.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "console/key_input.h"
#include "platform/bios_port_table.h"
#include "platform/native/lpt_table.h"
#include "platform/native/ppdev_device.h"
#include "platform/native/privileges.h"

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

constexpr unsigned long CARD_PORTS = 8;
// Up to base + 4: the GB-Xchanger's EPP registers.
constexpr unsigned long PARALLEL_PORTS = 5;
// ioperm's bitmap ends here; a port above needs iopl.
constexpr unsigned long IOPERM_LIMIT = 0x400;

std::string refusal(int err) {
    const std::string what = "no access to the I/O ports";
    if (err == ENOSYS) return what + ": this kernel was built without port I/O (ioperm, iopl)";
    const std::string reason = what + " (" + std::strerror(err) + ")";
    // Root, or the capability, already: telling them to become root would not help.
    if (has_rawio())
        return reason +
               ": the kernel refuses port I/O even to root (lockdown, as under Secure Boot)";
    return reason + ": run it as root, or give it CAP_SYS_RAWIO (setcap cap_sys_rawio+ep)";
}

bool take_direct(const std::vector<PortRange>& ranges, std::string& error) {
    if (ranges.empty()) return true;
#ifdef VORPELT_HAVE_PORT_IO
    bool high = false;
    for (const PortRange& range : ranges) {
        if (range.first + range.count > IOPERM_LIMIT) {
            high = true;
        } else if (ioperm(range.first, range.count, 1) != 0) {
            error = refusal(errno);
            return false;
        }
    }
    if (high && iopl(3) != 0) {
        error = refusal(errno);
        return false;
    }
    return true;
#else
    error = "no access to the I/O ports: this processor has no port I/O";
    return false;
#endif
}

std::string device_path(unsigned index) {
    return "/dev/parport" + std::to_string(index);
}

}  // namespace

NativePlatform::NativePlatform(Interface interface, std::vector<uint16_t> card_bases)
    : interface_(interface), card_bases_(std::move(card_bases)), start_ns_(monotonic_ns()) {}

bool NativePlatform::acquire_ports(std::string& error) {
    std::vector<PortRange> direct;
    if (interface_ == Interface::IO_CARD) {
        for (uint16_t base : card_bases_)
            direct.push_back({base, CARD_PORTS});
    } else {
        bool refused = false;
        const auto bios = read_bios_lpt_table(refused);
        ports_ = choose_ports(bios, kernel_ports());
        if (refused && ports_[0].way == PortWay::NONE) {
            error =
                "no parallel port known: the BIOS table needs root (/dev/mem) and the kernel "
                "lists none; run it as root, or load the kernel's driver (parport_pc, ppdev)";
            return false;
        }
        for (const PortChoice& port : ports_) {
            if (port.way == PortWay::DIRECT) direct.push_back({port.base, PARALLEL_PORTS});
        }
    }
    if (!take_direct(direct, error)) return false;
    std::string reason;
    if (!drop_privileges(reason)) {
        error = "cannot give up the privileges it was installed with (" + reason + ")";
        return false;
    }
    return ports_[0].way != PortWay::PPDEV || select(0, error);
}

bool NativePlatform::select(std::size_t slot, std::string& error) {
    if (claimed_ && claimed_slot_ == slot) return true;
    // Released first: two slots can never be the same device, but the port held is
    // given back to whoever waits for it even when the new claim fails.
    claimed_.reset();
    const PortChoice& port = ports_[slot];
    if (port.way != PortWay::PPDEV) return true;
    std::unique_ptr<PpdevDevice> device = PpdevDevice::claim(device_path(port.kernel_index), error);
    if (!device) return false;
    const bool has_epp = device->has_epp();
    claimed_ = std::make_unique<PpdevPort>(port.base, std::move(device), has_epp);
    claimed_slot_ = slot;
    return true;
}

PpdevPort* NativePlatform::claimed(uint16_t port) {
    return claimed_ && claimed_->covers(port) ? claimed_.get() : nullptr;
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
    const std::size_t slot = lpt_table_entry(offset);
    if (slot == NO_LPT_ENTRY) return 0;
    std::string error;
    if (!select(slot, error)) {
        // The backend then reports the port as missing and ends the run; this says why.
        std::fprintf(stderr, "%s: %s\n", program_invocation_name, error.c_str());
        return 0;
    }
    return ports_[slot].base;
}

uint32_t NativePlatform::millis() {
    return static_cast<uint32_t>((monotonic_ns() - start_ns_) / 1000000u);
}

int NativePlatform::read_key() {
    return read_key_without_echo();
}

}  // namespace vorpelt
