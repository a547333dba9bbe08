// SPDX-License-Identifier: MIT
// -c: the whole 64in1 combined module saved into one file, block by block and bank by bank.
#pragma once

#include <cstdio>

#include "run/context.h"

namespace vorpelt {

void save_combined_module(Context& ctx, std::FILE* file);

}  // namespace vorpelt
