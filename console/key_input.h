// SPDX-License-Identifier: MIT
// One key from standard input for the line test's prompts: on a terminal without echo and
// without waiting for a whole line, otherwise the next byte as it comes.
#pragma once

namespace vorpelt {

// The key, or EOF when input has ended (or a signal came while waiting). Standard output
// is flushed first, so the prompt shows before the wait.
int read_key_without_echo();

}  // namespace vorpelt
