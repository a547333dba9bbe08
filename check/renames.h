// SPDX-License-Identifier: MIT
// Good dumps under another name than their database gives them, and renaming them to
// it: in their own folder, never over another file, never inside an archive.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "console/console.h"

namespace vorpelt::check {

struct Rename {
    std::string path;  // as the report names the file; "archive.zip:member" for a member
    std::string to;    // the database's name for it
    bool member = false;
    dev_t device = 0;  // the file as it was read: a file put in its place is not renamed
    ino_t inode = 0;
    std::size_t report = 0;  // the place of the file's report in the run's JSON array
    std::string refused;     // why it is not renamed (planned or tried); empty when it is
    bool done = false;
};

class Renames {
  public:
    void add(Rename rename) { renames_.push_back(std::move(rename)); }

    // Decides which renames can be made: a member, a database name that is no plain file
    // name, a name another rename takes first, or a file of that name already there,
    // each says why not.
    void plan();
    // Makes the planned renames. False when one failed for a reason the system gave,
    // each told to trouble.
    bool apply(const std::function<void(const std::string&)>& trouble);

    // "Rename" (planned), "Renamed" (applied) or "Not renamed" lines, one a file.
    void print(Console& console) const;
    const std::vector<Rename>& all() const { return renames_; }

  private:
    std::vector<Rename> renames_;
    bool applied_ = false;
};

}  // namespace vorpelt::check
