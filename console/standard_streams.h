// SPDX-License-Identifier: MIT
// A program started with standard input, output or error closed would hand those
// descriptors to the first files it opens, and its console text would land inside a
// saved image. They are held by /dev/null, open for reading only, before anything else
// is opened: what is written there fails as it would on the closed descriptor.
#pragma once

namespace vorpelt {

// False when a closed one could not be filled.
bool fill_closed_standard_streams();

}  // namespace vorpelt
