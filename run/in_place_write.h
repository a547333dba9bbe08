// SPDX-License-Identifier: MIT
// Overwriting a file that must keep its inode (a link's target, a file with other names or
// of another owner, a file mounted over its name). Its old contents are copied beside it
// and synced before its first byte is overwritten, put back if the new ones cannot all be
// written, and the copy goes once the new contents are synced: after any failure the file
// holds all of its old bytes, or the outcome names the copy that does.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace vorpelt {

struct SaveOutcome {
    enum class State {
        SAVED,       // the target holds the new contents
        UNCHANGED,   // the save failed; the target is as it was (or still absent)
        KEPT_ASIDE,  // the save failed and so did putting the old contents back
        FAILED       // a device or pipe could not take the bytes: no file to speak of
    };
    State state = State::UNCHANGED;
    std::string aside;  // KEPT_ASIDE: the copy that holds the old contents

    bool saved() const { return state == State::SAVED; }
};

// fd is the target, open for reading and writing; name is how the user named it, which
// says where the copy may go. fd stays open.
SaveOutcome write_in_place(int fd, const std::string& name, const char* data, std::size_t size);

// A copy of name's old contents that an earlier save kept and nobody removed (the save
// was killed, or the machine went down in the middle), and how it compares with the file.
struct OldCopy {
    // OTHER: the bytes differ but the times cannot tell (a file system that keeps none).
    enum class Age { SAME, OLDER, NEWER, OTHER };
    std::string path;
    Age age = Age::SAME;
};
std::vector<OldCopy> old_copies_of(const std::string& name);

// The folder a path names its file in: "." for a bare name.
std::string folder_of(const std::string& path);

}  // namespace vorpelt
