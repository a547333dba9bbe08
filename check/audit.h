// SPDX-License-Identifier: MIT
// The audit of a collection: for each database, which of its entries the files checked
// hold as good dumps, as good dumps under another name, only as bad ones, or not at all;
// and how many files are in no database.
#pragma once

#include <cstddef>
#include <nlohmann/json.hpp>
#include <vector>

#include "check/dat_roms.h"
#include "check/match.h"
#include "check/rom_file.h"
#include "console/console.h"

namespace vorpelt::check {

class Audit {
  public:
    explicit Audit(const DatRoms& roms);

    // One file's verdict; good says whether it passes as the dump it stands for, and
    // first_part is an overdump's first part matched, else null.
    void add(const RomFacts& facts, const Match& match, bool good, const Match* first_part);

    // The counts of each database, and with missing the names of its missing entries.
    void print(Console& console, bool missing) const;
    nlohmann::ordered_json json(bool missing) const;

  private:
    // Each entry's best: GOOD above WRONG_NAME above BAD above MISSING.
    enum class Held { MISSING, BAD, WRONG_NAME, GOOD };

    struct Tally {
        const DatSource* source;
        std::size_t entries = 0;
        std::size_t counts[4] = {};
        std::vector<std::size_t> missing;  // the entries' places in roms
    };

    void hold(std::size_t entry, Held held);
    std::vector<Tally> tallies() const;

    const DatRoms& roms_;
    std::vector<Held> held_;
    std::size_t unknown_ = 0;
};

}  // namespace vorpelt::check
