// SPDX-License-Identifier: MIT
#include "check/memory_bound.h"

#include <unistd.h>

#include <fstream>

namespace vorpelt::check {
namespace {

#if defined(__SANITIZE_ADDRESS__)
// Holds the process to the address space it maps at construction plus a limit, by lowering the
// soft RLIMIT_AS, and puts the saved limits back at destruction. SHADOW_MEMORY is settled at
// compile time and switches the bound off.
constexpr bool SHADOW_MEMORY = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool SHADOW_MEMORY = true;
#else
constexpr bool SHADOW_MEMORY = false;
#endif
#else
constexpr bool SHADOW_MEMORY = false;
#endif

// The bytes of address space the process maps now; 0 where that cannot be told.
rlim_t mapped() {
    std::ifstream statm("/proc/self/statm");
    rlim_t pages = 0;
    if (!(statm >> pages)) return 0;
    // The count is in pages: 1000 of 4096 bytes make 4096000.
    return pages * static_cast<rlim_t>(sysconf(_SC_PAGESIZE));
}

}  // namespace

MemoryBound::MemoryBound(std::size_t limit) {
    if (SHADOW_MEMORY || getrlimit(RLIMIT_AS, &saved_) != 0) return;
    const rlim_t now = mapped();
    if (now == 0) return;
    rlimit bound = saved_;
    const rlim_t wanted = now + static_cast<rlim_t>(limit);
    // A soft limit already as tight stays, and the destructor then restores nothing.
    if (saved_.rlim_cur != RLIM_INFINITY && saved_.rlim_cur <= wanted) return;
    bound.rlim_cur = wanted;
    set_ = setrlimit(RLIMIT_AS, &bound) == 0;
}

MemoryBound::~MemoryBound() {
    if (set_) setrlimit(RLIMIT_AS, &saved_);
}

}  // namespace vorpelt::check
