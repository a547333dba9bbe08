// SPDX-License-Identifier: MIT
// A scratch folder for one test, removed with everything in it afterwards.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vorpelt::testing {

class TempDir {
  public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& path() const { return path_; }
    std::string file(const std::string& name) const { return path_ + "/" + name; }

  private:
    std::string path_;
};

std::vector<uint8_t> read_bytes(const std::string& name);
// The whole file as text; empty when it cannot be read.
std::string read_text(const std::string& name);
void write_bytes(const std::string& name, const std::vector<uint8_t>& bytes);
bool file_exists(const std::string& name);

}  // namespace vorpelt::testing
