// SPDX-License-Identifier: MIT
// The ClrMamePro text form of a dump database: blocks of words and quoted strings,
//   clrmamepro ( name "Nintendo - Game Boy" version 20240101 )
//   game ( name "Tetris (World)" rom ( name "Tetris (World).gb" size 32768 crc 46df91ad ) )
// No packaged library reads it; this is the little it takes, read as the text comes.
#pragma once

#include <string>
#include <string_view>

#include "check/dat_roms.h"
#include "check/dat_stream.h"

namespace vorpelt::check {

// The text begins as such a file does: a word, then '('.
bool looks_like_clrmamepro(std::string_view text);

// Adds the roms of every game (or machine) block to roms; false, with the reason and its
// line in error, for a block left open or a rom without its name, size or a hash.
bool parse_clrmamepro(TextStream& text, const std::string& origin, DatRoms& roms,
                      std::string& error);

}  // namespace vorpelt::check
