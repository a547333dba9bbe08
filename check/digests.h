// SPDX-License-Identifier: MIT
// The four hashes a dump database lists a ROM by, taken in one pass over a stream.
#pragma once

#include <nettle/md5.h>
#include <nettle/sha1.h>
#include <nettle/sha2.h>

#include <cstddef>
#include <cstdint>
#include <string>

namespace vorpelt::check {

// Each as lower-case hex, as the databases write them: CRC32 in 8 digits.
struct Digests {
    std::string crc32;
    std::string md5;
    std::string sha1;
    std::string sha256;
};

class DigestStream {
  public:
    DigestStream();
    void update(const uint8_t* data, std::size_t size);
    Digests finish();

  private:
    unsigned long crc_;
    md5_ctx md5_{};
    sha1_ctx sha1_{};
    sha256_ctx sha256_{};
};

}  // namespace vorpelt::check
