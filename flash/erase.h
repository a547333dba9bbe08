#pragma once

#include <cstdint>

#include "frontend/context.h"

namespace vorpelt {

// 1 on success, 0 on failure; the caller ends the run on 0.
uint8_t erase_flash_cart(Context& ctx);

}  // namespace vorpelt
