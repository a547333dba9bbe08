// SPDX-License-Identifier: MIT
#include "run/verify_failed.h"

namespace vorpelt {

void verify_failed(Context& ctx, void (*leave_cartridge)(Context&)) {
    ctx.console.print("\n\nverify failed !\n");
    if (leave_cartridge != nullptr) leave_cartridge(ctx);
    ctx.bus.bus_abort();
}

}  // namespace vorpelt
