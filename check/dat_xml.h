// SPDX-License-Identifier: MIT
// The Logiqx XML form of a dump database, read with expat as it comes: a <datafile> of
// <game> or <machine> elements, each with its <rom> elements.
#pragma once

#include <string>

#include "check/dat_roms.h"
#include "check/dat_stream.h"

namespace vorpelt::check {

// Adds the roms of the datafile to roms, its header naming their source (else origin);
// false, with the reason and its line in error, for text that is not XML, not a
// datafile, holds a rom without its name, size or every hash, or no rom at all. A
// document type with declarations of its own is refused: no entity is ever expanded or
// read, and nothing outside the text is.
bool parse_xml(TextStream& text, const std::string& origin, DatRoms& roms, std::string& error);

}  // namespace vorpelt::check
