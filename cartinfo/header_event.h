// SPDX-License-Identifier: MIT
// The analysis as a progress event: every value its lines show, and the checks a window
// shows beside them (the logo, the header checksum).
#pragma once

#include <optional>

#include "cartinfo/clock_readout.h"
#include "console/progress_channel.h"
#include "run/cart_header.h"
#include "run/context.h"

namespace vorpelt {

// header as it was read, before the analysis rewrote its type; clock when it was shown.
void send_header_event(Context& ctx, ProgressChannel& progress, const CartHeader& header,
                       uint16_t mode, const std::optional<ClockReading>& clock);

}  // namespace vorpelt
