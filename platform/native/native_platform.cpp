#include "platform/native/native_platform.h"

#include <fcntl.h>
#include <linux/capability.h>
#include <sys/syscall.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <vector>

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

// The BIOS keeps the LPT bases at physical 0x408; a kernel that hides low memory leaves
// its own parallel-port list instead.
std::array<uint16_t, 4> read_lpt_table() {
    std::array<uint16_t, 4> table{};
    const int fd = open("/dev/mem", O_RDONLY | O_CLOEXEC);
    if (fd >= 0) {
        uint8_t raw[8] = {};
        const bool ok = pread(fd, raw, sizeof raw, 0x408) == static_cast<ssize_t>(sizeof raw);
        close(fd);
        if (ok) {
            for (std::size_t i = 0; i < table.size(); ++i) {
                table[i] = static_cast<uint16_t>(raw[2 * i] | (raw[2 * i + 1] << 8));
            }
            if (table[0] != 0) return table;
        }
    }
    table = {};
    for (std::size_t i = 0; i < table.size(); ++i) {
        const std::string path = "/proc/sys/dev/parport/parport" + std::to_string(i) + "/base-addr";
        if (std::FILE* file = std::fopen(path.c_str(), "r")) {
            unsigned long base = 0;
            if (std::fscanf(file, "%lu", &base) == 1 && base <= 0xFFFF) {
                table[i] = static_cast<uint16_t>(base);
            }
            std::fclose(file);
        }
    }
    return table;
}

struct PortRange {
    unsigned long first;
    unsigned long count;
};

bool drop_privileges() {
    if (getegid() != getgid() && setgid(getgid()) != 0) return false;
    if (geteuid() != getuid() && setuid(getuid()) != 0) return false;
    // Clear every capability (CAP_SYS_RAWIO given by setcap among them): the port
    // permission already taken stays with the process.
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[2] = {};
    return syscall(SYS_capset, &header, data) == 0;
}

}  // namespace

NativePlatform::NativePlatform() : start_ns_(monotonic_ns()) {}

bool NativePlatform::acquire_ports(std::string& error) {
    lpt_table_ = read_lpt_table();
#ifdef VORPELT_HAVE_PORT_IO
    // Parallel ports need base to base + 4 (the EPP registers); the cards eight ports.
    std::vector<PortRange> ranges{{0x210, 8}, {0x300, 8}, {0x310, 8}};
    for (uint16_t base : lpt_table_) {
        if (base != 0) ranges.push_back({base, 5});
    }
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
    if (!drop_privileges()) {
        error = "cannot give up root privileges";
        return false;
    }
    return true;
#else
    error = "this build has no port I/O for this processor";
    return false;
#endif
}

void NativePlatform::port_out(uint16_t port, uint8_t value) {
#ifdef VORPELT_HAVE_PORT_IO
    outb(value, port);
#else
    (void)port;
    (void)value;
#endif
}

uint8_t NativePlatform::port_in(uint16_t port) {
#ifdef VORPELT_HAVE_PORT_IO
    return inb(port);
#else
    (void)port;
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
    std::fflush(stdout);
    if (isatty(STDIN_FILENO) == 0) return std::getchar();
    termios saved{};
    tcgetattr(STDIN_FILENO, &saved);
    termios raw = saved;
    raw.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO));
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;
    tcsetattr(STDIN_FILENO, TCSANOW, &raw);
    unsigned char key = 0;
    const ssize_t got = read(STDIN_FILENO, &key, 1);
    tcsetattr(STDIN_FILENO, TCSANOW, &saved);
    return got == 1 ? key : EOF;
}

}  // namespace vorpelt
