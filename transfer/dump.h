// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>

#include "run/context.h"

namespace vorpelt {

void dump_page(Context& ctx, uint8_t page);

}  // namespace vorpelt
