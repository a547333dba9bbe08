// SPDX-License-Identifier: MIT
#include "frontend/run_program.h"

#include <cctype>
#include <cstdio>

#include "console/stop_signal.h"
#include "frontend/options.h"
#include "frontend/usage.h"
#include "run/mbc.h"
#include "run/wait.h"

namespace vorpelt {

void run_program(Context& ctx, int argc, const char* const* argv) {
    ctx.console.print("\n");
    if (argc <= 1) {
        usage(ctx);
        ctx.bus.bus_abort();  // the bus was never opened: no port is written
    }
    ctx.run = RunState{};
    ctx.bus.bus_open(1);
    mbc_reset(ctx);
    wait_ms(ctx.clock, 1000);

    for (ArgCursor args(argc, argv); !args.at_end(); args.advance()) {
        const char* arg = args.current();
        OptionHandler handler = nullptr;
        if (arg[0] == '-') {
            handler =
                option_handler(static_cast<char>(std::toupper(static_cast<unsigned char>(arg[1]))));
        }
        if (handler == nullptr) {
            usage(ctx);
            ctx.bus.bus_abort();
        }
        handler(ctx, args);
    }
    ctx.bus.bus_release();
}

int run_to_status(Context& ctx, int argc, const char* const* argv) {
    int status = 1;
    try {
        run_program(ctx, argc, argv);
    } catch (const ProgramEnd& end) {
        status = end.status;
    }
    if (!ctx.console.flush()) status = report_console_failure(status);
    // A signal that came after the last port access still ends the run as the signal's.
    if (const int signal = stop_signal(); signal != 0) status = signal_status(signal);
    // Whoever stopped it must not take the cartridge for one that still holds its game.
    if (ctx.run.flash_unfinished)
        std::fputs("The cartridge is now erased or partly programmed: program it again\n", stderr);
    return status;
}

}  // namespace vorpelt
