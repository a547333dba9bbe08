// SPDX-License-Identifier: MIT
// How long a window test waits for a run or a widget before it gives up: only a guard
// against a hang, which a passing run never waits out however busy the machine.
#pragma once

namespace vorpelt::gui::testing {

constexpr int PATIENCE_MS = 60000;

}  // namespace vorpelt::gui::testing
