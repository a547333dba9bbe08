// SPDX-License-Identifier: MIT
// Where written images go. A new file, or a regular file of the running user's with a
// single link, is written beside its target under a temporary name and renamed over it
// only once the image is complete, so an interrupted or failed save never leaves a
// truncated file where a good one stood; it takes the old file's mode, group and extended
// attributes (its access control list among them). Anything else (a symbolic link, a file with
// more hard links or of another owner) is opened as a plain open would open it, so the
// kernel's own checks apply and owner, group, mode and links stay as they were; its
// image is gathered in memory and written over it only once complete, with its old
// contents kept safe meanwhile (in_place_write.h). A file mounted over its name, which
// no rename can replace, is written in place the same way from the finished temporary.
// Devices and pipes are written in place as the bytes come.
#pragma once

#include <sys/types.h>

#include <cstdio>
#include <string>

#include "run/in_place_write.h"

namespace vorpelt {

class ImageFile {
  public:
    ImageFile() = default;
    ~ImageFile();
    ImageFile(const ImageFile&) = delete;
    ImageFile& operator=(const ImageFile&) = delete;

    // The stream the image is written to, or nullptr when the name cannot be opened for
    // writing (a folder, a missing or unwritable folder, a dangling link, a file the user
    // may not write or, where its old contents must be kept safe, read; a name too long;
    // the program's own standard output, a new file in /dev, /proc or /sys).
    std::FILE* open(const std::string& name);
    // Puts the finished image in place and says where that left the target. The stream
    // is gone afterwards either way.
    SaveOutcome commit();
    // Drops an unfinished image; the target stays as it was.
    void discard();

  private:
    enum class Way { REPLACE, GATHER, DIRECT };

    // replaced: the file it will take the place of, -1 for a new one.
    bool open_temporary(mode_t mode, gid_t group, int replaced);
    std::FILE* open_in_place();
    SaveOutcome replace_in_place();

    std::string name_;
    Way way_ = Way::REPLACE;
    std::string temp_;  // REPLACE: the image until it is renamed over the target
    int target_ = -1;   // the target written in place, opened without truncating it
    char* gathered_ = nullptr;
    std::size_t gathered_size_ = 0;
    std::FILE* file_ = nullptr;
};

}  // namespace vorpelt
