// SPDX-License-Identifier: MIT
#include "check/audit.h"

#include <algorithm>

#include "check/shown_text.h"

namespace vorpelt::check {
namespace {

using Json = nlohmann::ordered_json;

}  // namespace

// Each entry starts as MISSING, so one that no file touches needs no further step to be counted.
// held_ gets its length here, so roms must be complete by now, and it must outlive the audit,
// which keeps a reference.
Audit::Audit(const DatRoms& roms) : roms_(roms), held_(roms.size(), Held::MISSING) {}

void Audit::hold(std::size_t entry, Held held) {
    // Held lists its values from worst to best, so max can raise an entry but not lower it: a BAD
    // file met after a GOOD one leaves the entry GOOD, and the order of the files does not matter.
    held_[entry] = std::max(held_[entry], held);
}

void Audit::add(const RomFacts& facts, const Match& match, bool good, const Match* first_part) {
    if (match.verdict == DumpVerdict::GOOD) {
        for (const std::size_t entry : match.dumps) {
            const bool named = roms_.file_name(entry) == facts.file_name;
            // A failed pass outranks the name. The name is compared for each entry apart: where
            // entries a.gb and b.gb share one dump, a good file named a.gb makes the first GOOD
            // and the second WRONG_NAME.
            hold(entry, !good ? Held::BAD : named ? Held::GOOD : Held::WRONG_NAME);
        }
    } else if (match.entry) {
        hold(match.index, Held::BAD);
    }
    // An overdump holds the dump of its first part, though not as that dump.
    if (first_part != nullptr) {
        for (const std::size_t entry : first_part->dumps)
            hold(entry, Held::BAD);
    }
    // An overdump whose first part leads to an entry is not unknown, even where the whole file
    // matches none.
    if (!match.entry && (first_part == nullptr || !first_part->entry)) ++unknown_;
}

std::vector<Audit::Tally> Audit::tallies() const {
    std::vector<Tally> tallies;
    for (std::size_t i = 0; i < roms_.size(); ++i) {
        const DatSource* source = roms_.source(i);
        // A run's databases are few, and an entry's are together: the last one first.
        auto tally = std::find_if(tallies.rbegin(), tallies.rend(),
                                  [&](const Tally& t) { return t.source == source; });
        // push_back may move the vector's storage, so tally is set anew to the element just added.
        // A null source gets a tally of its own.
        if (tally == tallies.rend()) {
            tallies.push_back({source, 0, {}, {}});
            tally = tallies.rbegin();
        }
        ++tally->entries;
        // The enumerator's value is the index, from MISSING at 0 to GOOD at 3: a new one in Held
        // needs a longer counts.
        ++tally->counts[static_cast<int>(held_[i])];
        if (held_[i] == Held::MISSING) tally->missing.push_back(i);
    }
    return tallies;
}

void Audit::print(Console& console, bool missing) const {
    for (const Tally& tally : tallies()) {
        console.print("\n");
        const std::string name = tally.source != nullptr ? shown(tally.source->name) : "";
        if (tally.source != nullptr && !tally.source->version.empty()) {
            console.print("Audit         : %s, version %s\n", name.c_str(),
                          shown(tally.source->version).c_str());
        } else {
            console.print("Audit         : %s\n", name.c_str());
        }
        console.print("Good          : %zu of %zu entries\n",
                      tally.counts[static_cast<int>(Held::GOOD)], tally.entries);
        console.print("Wrongly named : %zu\n", tally.counts[static_cast<int>(Held::WRONG_NAME)]);
        console.print("Bad           : %zu\n", tally.counts[static_cast<int>(Held::BAD)]);
        console.print("Missing       : %zu\n", tally.missing.size());
        if (!missing) continue;
        for (const std::size_t entry : tally.missing)
            console.print("              : %s\n", shown(roms_.game(entry)).c_str());
    }
    // Counted across the databases together, so it stands once, after the last of them.
    console.print("\nUnknown       : %zu file%s in no database\n", unknown_,
                  unknown_ == 1 ? "" : "s");
}

Json Audit::json(bool missing) const {
    Json databases = Json::array();
    for (const Tally& tally : tallies()) {
        Json entry{
            {"database",
             tally.source != nullptr ? Json(json_text(tally.source->name)) : Json(nullptr)},
            {"version", tally.source != nullptr && !tally.source->version.empty()
                            ? Json(json_text(tally.source->version))
                            : Json(nullptr)},
            {"entries", tally.entries},
            {"good", tally.counts[static_cast<int>(Held::GOOD)]},
            {"wrongly_named", tally.counts[static_cast<int>(Held::WRONG_NAME)]},
            {"bad", tally.counts[static_cast<int>(Held::BAD)]},
            {"missing", tally.missing.size()},
        };
        // The count of missing entries is given either way; without the option the key for their
        // names is left out, not set to null.
        if (missing) {
            Json names = Json::array();
            for (const std::size_t i : tally.missing)
                names.push_back(json_text(roms_.game(i)));
            entry["missing_entries"] = names;
        }
        databases.push_back(entry);
    }
    return Json{{"audit", databases}, {"unknown_files", unknown_}};
}

}  // namespace vorpelt::check
