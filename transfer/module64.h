// SPDX-License-Identifier: MIT
#pragma once

#include <cstdio>

#include "run/context.h"

namespace vorpelt {

void save_combined_module(Context& ctx, std::FILE* file);

}  // namespace vorpelt
