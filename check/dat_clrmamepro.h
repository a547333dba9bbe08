// SPDX-License-Identifier: MIT
// The ClrMamePro text form of a dump database: blocks of words and quoted strings,
//   clrmamepro ( name "Nintendo - Game Boy" version 20240101 )
//   game ( name "Tetris (World)" rom ( name "Tetris (World).gb" size 32768 crc 46df91ad ) )
// No packaged library reads it; this is the little it takes.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "check/dat_reader.h"

namespace vorpelt::check {

// The text begins as such a file does: a word, then '('.
bool looks_like_clrmamepro(std::string_view text);

// Appends the roms of every game (or machine) block to found; false, with the reason and
// its line in error, for a block left open or a rom without its name, size or a hash.
bool parse_clrmamepro(std::string_view text, const std::string& origin, std::vector<DatRom>& found,
                      std::string& error);

}  // namespace vorpelt::check
