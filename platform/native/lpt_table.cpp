// SPDX-License-Identifier: MIT
#include "platform/native/lpt_table.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace vorpelt {
namespace {

constexpr const char* PARPORT_LIST = "/proc/sys/dev/parport";

// The first number of base-addr (the second is the base of the ECP registers); 0 when
// the port has none or the file cannot be read.
uint16_t read_base(const std::string& dir) {
    std::FILE* file = std::fopen((dir + "/base-addr").c_str(), "re");
    if (file == nullptr) return 0;
    unsigned long base = 0;
    const bool ok = std::fscanf(file, "%lu", &base) == 1 && base <= 0xFFFF;
    std::fclose(file);
    return ok ? static_cast<uint16_t>(base) : 0;
}

bool exists(const std::string& path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0;
}

}  // namespace

std::optional<std::array<uint16_t, 4>> read_bios_lpt_table(bool& refused) {
    refused = false;
#if defined(__x86_64__) || defined(__i386__)
    const int fd = open("/dev/mem", O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        refused = errno == EACCES || errno == EPERM;
        return std::nullopt;
    }
    uint8_t raw[8] = {};
    const bool ok = pread(fd, raw, sizeof raw, 0x408) == static_cast<ssize_t>(sizeof raw);
    close(fd);
    if (!ok) return std::nullopt;
    std::array<uint16_t, 4> table{};
    for (std::size_t i = 0; i < table.size(); ++i)
        table[i] = static_cast<uint16_t>(raw[2 * i] | (raw[2 * i + 1] << 8));
    if (std::all_of(table.begin(), table.end(), [](uint16_t base) { return base == 0; }))
        return std::nullopt;
    return table;
#else
    // Elsewhere physical 0x408 is no BIOS table, only some unrelated memory.
    return std::nullopt;
#endif
}

std::vector<KernelPort> kernel_ports() {
    std::vector<KernelPort> ports;
    DIR* dir = opendir(PARPORT_LIST);
    if (dir == nullptr) return ports;
    const std::string prefix = "parport";
    while (const dirent* entry = readdir(dir)) {
        const std::string name = entry->d_name;
        // Beside the ports the list holds "default", the driver's settings.
        if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0) continue;
        const std::string digits = name.substr(prefix.size());
        if (!std::all_of(digits.begin(), digits.end(),
                         [](char c) { return c >= '0' && c <= '9'; }) ||
            digits.size() > 4)
            continue;
        KernelPort port;
        port.index = static_cast<unsigned>(std::strtoul(digits.c_str(), nullptr, 10));
        port.base = read_base(std::string(PARPORT_LIST) + "/" + name);
        port.device = exists("/dev/" + name);
        ports.push_back(port);
    }
    closedir(dir);
    std::sort(ports.begin(), ports.end(),
              [](const KernelPort& a, const KernelPort& b) { return a.index < b.index; });
    return ports;
}

}  // namespace vorpelt
