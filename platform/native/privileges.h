// SPDX-License-Identifier: MIT
// Giving up what a setuid-root or file-capability install lends the program, once the
// port permission is taken.
#pragma once

#include <string>

namespace vorpelt {

// A run whose real user is root keeps root (and with it the right to write into other
// users' folders). Any other run becomes its real user and group everywhere (real,
// effective and saved ids; the supplementary groups are the caller's already) and ends
// with empty effective, permitted, inheritable and ambient capability sets. The port
// permission already taken and the files already open stay. On failure, error says
// which step failed.
bool drop_privileges(std::string& error);

// Whether CAP_SYS_RAWIO is in effect now (as it is for root).
bool has_rawio();

}  // namespace vorpelt
