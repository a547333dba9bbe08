// SPDX-License-Identifier: MIT
#include "check/saves/photo_export.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "check/saves/camera_album.h"
#include "check/saves/grey_png.h"

namespace vorpelt::saves {
namespace {

// At most one byte more than a camera save holds: enough to tell that a file is larger,
// and a device that never ends is not read without end.
bool read_save(const std::string& name, std::vector<uint8_t>& bytes, std::string& error) {
    std::FILE* file = std::fopen(name.c_str(), "rb");
    if (file == nullptr) {
        error = "cannot read '" + name + "': " + std::strerror(errno);
        return false;
    }
    bytes.resize(CAMERA_SAVE_BYTES + 1);
    const std::size_t got = std::fread(bytes.data(), 1, bytes.size(), file);
    const bool failed = std::ferror(file) != 0;
    std::fclose(file);
    if (failed) {
        error = "cannot read '" + name + "'";
        return false;
    }
    bytes.resize(got);
    return true;
}

bool make_folder(const std::string& folder, std::string& error) {
    if (mkdir(folder.c_str(), 0777) == 0) return true;
    if (errno != EEXIST) {
        error = "cannot make the folder '" + folder + "': " + std::strerror(errno);
        return false;
    }
    struct stat info {};
    if (stat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) return true;
    error = "'" + folder + "' is not a folder";
    return false;
}

}  // namespace

bool export_photos(const std::string& folder, const std::string& save_name, std::FILE* out,
                   std::string& error) {
    std::vector<uint8_t> save;
    if (!read_save(save_name, save, error)) return false;
    const auto album = camera_album(save);
    if (!album) {
        error = "'" + save_name + "' is no camera save: " +
                camera_save_problem_text(camera_save_problem(save), save.size());
        return false;
    }
    if (!make_folder(folder, error)) return false;
    int written = 0;
    for (const CameraPhoto& photo : *album) {
        char name[32];
        std::snprintf(name, sizeof name, "/photo-%02d.png", written + 1);
        if (!write_grey_png(folder + name, PHOTO_WIDTH, PHOTO_HEIGHT, photo.grey, error)) {
            return false;
        }
        ++written;
    }
    std::fprintf(out, "%d photo%s written to %s\n", written, written == 1 ? "" : "s",
                 folder.c_str());
    return true;
}

}  // namespace vorpelt::saves
