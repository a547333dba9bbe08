// SPDX-License-Identifier: MIT
#pragma once

#include "run/context.h"

namespace vorpelt {

// The banner and every option, with the backend's own -l line.
void usage(Context& ctx);

}  // namespace vorpelt
