// SPDX-License-Identifier: MIT
// A bound on the memory a run may take beyond what it holds when it begins: the
// decompressors allocate what an archive's headers declare (a few hundred crafted bytes
// can ask for gigabytes) before any bound of the program's own applies. Past it an
// allocation fails, and the library reports it as a fault of that archive, or the
// program says "out of memory".
#pragma once

#include <sys/resource.h>

#include <cstddef>

namespace vorpelt::check {

class MemoryBound {
  public:
    // Bounds the process's address space to what it maps now and limit more, while this
    // lives. Not under AddressSanitizer, whose shadow memory is address space too.
    explicit MemoryBound(std::size_t limit);
    ~MemoryBound();
    MemoryBound(const MemoryBound&) = delete;
    MemoryBound& operator=(const MemoryBound&) = delete;

  private:
    rlimit saved_{};
    bool set_ = false;
};

}  // namespace vorpelt::check
