// SPDX-License-Identifier: MIT
// What the check of one file says: as labelled lines like the programs' own reports, or
// as one JSON object for scripts.
#pragma once

#include <nlohmann/json.hpp>
#include <string>

#include "check/match.h"
#include "check/rom_file.h"
#include "console/console.h"

namespace vorpelt::check {

// match is null when no database was given; first_part is an overdump's first part (the
// header's ROM size of it) matched against the databases, null for any other file.
void print_report(Console& console, const RomFacts& facts, const Match* match,
                  const Match* first_part = nullptr);

nlohmann::ordered_json json_report(const RomFacts& facts, const Match* match,
                                   const Match* first_part = nullptr);

// The object of a file that could not be checked: its name and why.
nlohmann::ordered_json json_error(const std::string& path, const std::string& error);

// The report as it is printed.
std::string json_document(const nlohmann::ordered_json& json);

}  // namespace vorpelt::check
