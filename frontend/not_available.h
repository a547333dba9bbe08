#pragma once

#include "frontend/context.h"

namespace vorpelt {

// Stands in for an operation this build does not have yet: it says so and ends the run,
// so that nothing pretends to have worked.
[[noreturn]] inline void not_available(Context& ctx, const char* operation) {
    ctx.console.print("%s is not available in this build\n", operation);
    ctx.bus.bus_abort();
}

}  // namespace vorpelt
