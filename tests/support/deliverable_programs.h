// SPDX-License-Identifier: MIT
// The five programs by name, in the order of the table of deliverables: a test that
// goes over every program takes them from here, so a new row is tested without a change.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "programs/deliverables.h"

namespace vorpelt::testing {

inline std::vector<std::string> deliverable_programs() {
    std::vector<std::string> names;
    names.reserve(DELIVERABLES.size());
    for (const Deliverable& row : DELIVERABLES)
        names.push_back("vorpelt-" + std::string(row.name));
    return names;
}

// What a test expects of an interface where the row cannot say it, keyed by the row's name.
template <class T>
using ByInterface = std::map<std::string_view, T>;

inline bool every_row(const Deliverable& /*row*/) {
    return true;
}

// Where such a table and the rows part: each row that needs an entry (by the test's own
// measure) and has none, and each entry that names no such row; "" where they agree. A
// test checks it is empty, so that a new interface fails until its expectations are written.
template <class T>
std::string unmatched_interfaces(const ByInterface<T>& table,
                                 bool (*needs_entry)(const Deliverable&) = every_row) {
    std::string unmatched;
    for (const Deliverable& row : DELIVERABLES) {
        if (needs_entry(row) && table.count(row.name) == 0)
            unmatched += " no entry for " + std::string(row.name) + ";";
    }
    for (const auto& entry : table) {
        const Deliverable* row = find_deliverable(entry.first);
        if (row == nullptr || !needs_entry(*row))
            unmatched += " an entry for " + std::string(entry.first) + ", which needs none;";
    }
    return unmatched;
}

}  // namespace vorpelt::testing
