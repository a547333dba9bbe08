// SPDX-License-Identifier: MIT
// The files of a collection's folder, as a scan finds them: in name order, subfolders
// too when asked. Symbolic links inside it are never followed, so nothing outside the
// folder given is read, and every file inside is reached by its own name.
#pragma once

#include <functional>
#include <string>

namespace vorpelt::check {

// A name a scan looks at: a ROM's (.gb, .gbc, .cgb, .sgb) or an archive's (.zip, .7z,
// .gz), case aside. Anything else in a folder (saves, notes, pictures) is left alone.
bool is_scanned_name(const std::string& name);

// A regular file the scan found: its name in the open folder folder, and its path
// (the folder given, then the names down to it).
struct FoundFile {
    int folder;
    std::string name;
    std::string path;
};

// Hands every regular file of folder whose name is_scanned_name takes to each, and
// those of its subfolders when recursive. Each folder that cannot be opened or read is
// told to trouble, with the reason; the scan goes on with the others.
void scan_folder(const std::string& folder, bool recursive,
                 const std::function<void(const FoundFile&)>& each,
                 const std::function<void(const std::string&)>& trouble);

}  // namespace vorpelt::check
