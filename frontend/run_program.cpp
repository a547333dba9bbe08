// SPDX-License-Identifier: MIT
#include "frontend/run_program.h"

#include <cctype>
#include <cstdio>

#include "console/progress_channel.h"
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
    const int signal = stop_signal();
    if (signal != 0) status = signal_status(signal);
    ProgressChannel* progress = ctx.console.progress();
    // A fatal end prints its message last; a signal's end prints none.
    if (progress != nullptr && signal == 0 && status != 0) progress->result_from_text(false, true);
    // Whoever stopped it must not take the cartridge for one that still holds its game.
    if (ctx.run.flash_unfinished) {
        static constexpr const char* UNFINISHED =
            "The cartridge is now erased or partly programmed: program it again";
        ctx.console.end_line_before(stderr);
        std::fprintf(stderr, "%s\n", UNFINISHED);
        if (progress != nullptr) progress->notice(UNFINISHED);
    }
    return status;
}

}  // namespace vorpelt
