// SPDX-License-Identifier: MIT
#include "check/input.h"

#include <sys/stat.h>

#include <array>
#include <cerrno>
#include <cstring>

namespace vorpelt::check {

InputFile open_input(const std::string& path, std::string& error) {
    InputFile file(std::fopen(path.c_str(), "rb"));
    if (!file) {
        error = "cannot open " + path + ": " + std::strerror(errno);
        return file;
    }
    struct stat info {};
    if (fstat(fileno(file.get()), &info) != 0) {
        error = "cannot open " + path + ": " + std::strerror(errno);
        file.reset();
    } else if (S_ISDIR(info.st_mode)) {
        error = "cannot open " + path + ": it is a folder";
        file.reset();
    }
    return file;
}

bool read_all(std::FILE* file, const std::string& path, std::string& bytes, std::string& error) {
    std::array<char, 64 * 1024> buffer{};
    std::size_t got = 0;
    while ((got = std::fread(buffer.data(), 1, buffer.size(), file)) > 0) {
        bytes.append(buffer.data(), got);
    }
    if (std::ferror(file) != 0) {
        error = "cannot read " + path + ": " + std::strerror(errno);
        return false;
    }
    return true;
}

}  // namespace vorpelt::check
