// SPDX-License-Identifier: MIT
// Text from a file or a database on its way out. Control characters in a title or a name
// would reach the terminal as commands (hide the rest of the report, set the window's
// title), so none is ever printed as it stands.
#pragma once

#include <string>
#include <string_view>

namespace vorpelt::check {

// For the text report and standard error: each control character (below 0x20, 0x7F, and
// the C1 controls 0x80-0x9F, as a byte or as a UTF-8 character) becomes '?'; everything
// else, UTF-8 or not, stays as it was.
std::string shown(std::string_view text);

// For JSON, which holds characters, not bytes: the UTF-8 characters of text as they are,
// and each byte that is not part of one as the character of its value (0x80 as U+0080),
// so that the exact bytes can be told back. The report is written with every character
// beyond ASCII, and every control character, as a \u escape.
std::string json_text(std::string_view text);

// The same with every byte as the character of its value: a header's title is bytes.
std::string json_bytes(std::string_view bytes);

}  // namespace vorpelt::check
