// SPDX-License-Identifier: MIT
// The summary a program prints when its command line names no operation or a wrong one:
// the banner and every option.
#pragma once

#include "run/context.h"

namespace vorpelt {

// The banner and every option, with the backend's own -l line.
void usage(Context& ctx);

}  // namespace vorpelt
