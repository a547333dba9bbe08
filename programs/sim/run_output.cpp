// SPDX-License-Identifier: MIT
#include "programs/sim/run_output.h"

#include <zlib.h>

#include <utility>

#include "programs/sim/sim_builders.h"

namespace vorpelt::simhost {
namespace {

bool compressed(const std::string& name) {
    return name.size() > 3 && name.compare(name.size() - 3, 3, ".gz") == 0;
}

// The writer keeps using stdio; these carry its bytes through zlib.
ssize_t gz_write(void* cookie, const char* bytes, std::size_t size) {
    if (size == 0) return 0;
    const int written = gzwrite(static_cast<gzFile>(cookie), bytes, static_cast<unsigned>(size));
    return written > 0 ? written : -1;
}

int gz_close(void* cookie) {
    return gzclose(static_cast<gzFile>(cookie)) == Z_OK ? 0 : -1;
}

std::FILE* open_compressed(const std::string& name) {
    gzFile gz = gzopen(name.c_str(), "wb");
    if (gz == nullptr) return nullptr;
    const cookie_io_functions_t functions{nullptr, gz_write, nullptr, gz_close};
    std::FILE* file = fopencookie(gz, "w", functions);
    if (file == nullptr) gzclose(gz);
    return file;
}

}  // namespace

RunOutput::RunOutput(std::string name) : name_(std::move(name)) {
    if (name_.empty()) return;
    file_ = compressed(name_) ? open_compressed(name_) : std::fopen(name_.c_str(), "w");
    if (file_ == nullptr) throw SimError("cannot write '" + name_ + "'");
}

RunOutput::~RunOutput() {
    if (file_ != nullptr) std::fclose(file_);
}

bool RunOutput::close(std::string& error) {
    std::FILE* file = std::exchange(file_, nullptr);
    if (file == nullptr || std::fclose(file) == 0) return true;
    error = "cannot write '" + name_ + "'";
    return false;
}

}  // namespace vorpelt::simhost
