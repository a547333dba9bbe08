// SPDX-License-Identifier: MIT
// Dump databases as the preservation groups publish them: Logiqx XML datafiles (one
// <game> or <machine> per title, one <rom> per file) and the older ClrMamePro text form
// (game ( name "..." rom ( name ... size ... crc ... ) )), either of them plain or inside
// a .zip, .7z or .gz file.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "check/dat_roms.h"

namespace vorpelt::check {

// Appends the roms of the database held in text, in either form, to roms; origin names
// it where its header does not. False, with the reason (and its line, where there is
// one) in error, for text of neither form or a rom that lacks its name, size or every
// hash; roms is then left as it was. Nothing outside text is ever read: no document
// type, no external entity, no network.
bool parse_dat(std::string_view text, const std::string& origin, DatRoms& roms, std::string& error);
// The same, each rom a DatRom of its own.
bool parse_dat(std::string_view text, const std::string& origin, std::vector<DatRom>& roms,
               std::string& error);

// What the databases of one run have read, together: each text is counted before it is
// parsed, and refused once they hold more than DATS_TOTAL_LIMIT.
class DatTotal {
  public:
    // False, with the reason in error naming the text and the bound, when these bytes
    // are more than the run may read.
    bool take(std::size_t bytes, const std::string& name, std::string& error);

  private:
    std::size_t read_ = 0;
};

// The same for the file at path ("-": standard input), or for each .dat or .xml member
// of the archive it is; error names the file. A regular file is parsed as it is read.
bool read_dat(const std::string& path, DatTotal& total, DatRoms& roms, std::string& error);

// The same for bytes already read: a database, or an archive of databases.
bool read_dat_bytes(std::string_view bytes, const std::string& path, std::vector<DatRom>& roms,
                    std::string& error);

}  // namespace vorpelt::check
