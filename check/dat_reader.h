// SPDX-License-Identifier: MIT
// Dump databases as the preservation groups publish them: Logiqx XML datafiles (one
// <game> or <machine> per title, one <rom> per file) and the older ClrMamePro text form
// (game ( name "..." rom ( name ... size ... crc ... ) )), either of them plain or inside
// a .zip, .7z or .gz file.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace vorpelt::check {

// Which database an entry came from, as its header names it.
struct DatSource {
    std::string name;     // the header's name, else the file's
    std::string version;  // empty where the header gives none
};

struct DatRom {
    std::string game;       // the title the database gives the set
    std::string file_name;  // the rom's own name in the set
    uint64_t size = 0;
    // Lower-case hex; empty where the database gives none (at least one is given).
    std::string crc32;
    std::string md5;
    std::string sha1;
    std::string sha256;
    bool known_bad = false;  // the database's own "baddump" status
    std::shared_ptr<const DatSource> source;
};

// Appends the roms of the database held in text, in either form, to roms; origin names
// it where its header does not. False, with the reason (and its line, where there is
// one) in error, for text of neither form or a rom that lacks its name, size or every
// hash; roms is then left as it was. Nothing outside text is ever read: no document
// type, no external entity, no network.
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
// of the archive it is; error names the file.
bool read_dat(const std::string& path, DatTotal& total, std::vector<DatRom>& roms,
              std::string& error);

// The same for bytes already read: a database, or an archive of databases.
bool read_dat_bytes(std::string_view bytes, const std::string& path, std::vector<DatRom>& roms,
                    std::string& error);

}  // namespace vorpelt::check
