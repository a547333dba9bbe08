// SPDX-License-Identifier: MIT
// A condition that another process makes true, looked at until it holds. The bound is no
// measure of the work: it only ends a test that would otherwise hang, and lies far beyond
// what the slowest, busiest machine takes, so a passing run never depends on it.
#pragma once

#include <chrono>
#include <functional>
#include <thread>

namespace vorpelt::testing {

constexpr std::chrono::minutes HANG_GUARD{10};

inline bool eventually(const std::function<bool()>& holds) {
    const auto give_up = std::chrono::steady_clock::now() + HANG_GUARD;
    while (!holds()) {
        if (std::chrono::steady_clock::now() > give_up) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

}  // namespace vorpelt::testing
