// SPDX-License-Identifier: MIT
// The five programs by name, in the order of the table of deliverables: a test that
// goes over every program takes them from here, so a new row is tested without a change.
#pragma once

#include <string>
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

}  // namespace vorpelt::testing
