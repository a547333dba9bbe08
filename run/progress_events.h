// SPDX-License-Identifier: MIT
// The operations' calls into the progress channel, each one test of the console's channel
// when there is none.
#pragma once

#include <string_view>

#include "console/progress_channel.h"
#include "run/context.h"

namespace vorpelt {

enum class PhaseFile : bool { NONE, CURRENT };

// An operation begins: on the run's current file or none, moving total bytes (0 when it
// has no measure).
inline void progress_phase(Context& ctx, std::string_view name, PhaseFile file, long total = 0) {
    if (ProgressChannel* progress = ctx.console.progress()) {
        progress->phase(name, file == PhaseFile::CURRENT ? ctx.run.file_name : "", total);
    }
}

// The operation's outcome is the line it has just printed.
inline void progress_result(Context& ctx, bool ok) {
    if (ProgressChannel* progress = ctx.console.progress()) progress->result_from_text(ok);
}

// The operation is done and prints no line that says so.
inline void progress_done(Context& ctx) {
    if (ProgressChannel* progress = ctx.console.progress()) progress->result(true, "");
}

inline void progress_bank(Context& ctx, int bank) {
    if (ProgressChannel* progress = ctx.console.progress()) progress->bank(bank);
}

inline void progress_advance(Context& ctx, long bytes) {
    if (ProgressChannel* progress = ctx.console.progress()) progress->advance(bytes);
}

}  // namespace vorpelt
