// SPDX-License-Identifier: MIT
#include "check/saves/photo_export.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <set>
#include <string_view>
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

std::string photo_name(int number) {
    char name[32];
    std::snprintf(name, sizeof name, "photo-%02d.png", number);
    return name;
}

// A folder of the run's own inside folder, which nobody else can plant a name in: each
// photo is made whole there and renamed into folder, over whatever has its name there (a
// link is replaced, never followed).
class Workshop {
  public:
    explicit Workshop(const std::string& folder) : path_(folder + "/.vorpelt-XXXXXX") {
        if (mkdtemp(path_.data()) == nullptr) path_.clear();
    }
    ~Workshop() {
        if (path_.empty()) return;
        for (const std::string& name : left_)
            unlink((path_ + "/" + name).c_str());
        rmdir(path_.c_str());
    }
    Workshop(const Workshop&) = delete;
    Workshop& operator=(const Workshop&) = delete;

    bool made() const { return !path_.empty(); }
    std::string file(const std::string& name) {
        left_.insert(name);
        return path_ + "/" + name;
    }
    bool move(const std::string& name, const std::string& to) {
        if (std::rename(file(name).c_str(), to.c_str()) != 0) return false;
        left_.erase(name);
        return true;
    }

  private:
    std::string path_;
    std::set<std::string> left_;
};

// The numbers of the photo-NN.png files in folder beyond the first written.
std::vector<int> older_photos(const std::string& folder, int written) {
    std::vector<int> numbers;
    const std::unique_ptr<DIR, int (*)(DIR*)> listing(opendir(folder.c_str()), closedir);
    if (!listing) return numbers;
    while (const dirent* entry = readdir(listing.get())) {
        const std::string_view name = entry->d_name;
        if (!name.starts_with("photo-") || !name.ends_with(".png")) continue;
        const std::string_view digits = name.substr(6, name.size() - 10);
        int number = 0;
        const auto [end, fault] =
            std::from_chars(digits.data(), digits.data() + digits.size(), number);
        // Only the names this export gives: photo-07.png, not photo-7.png or photo-+7.png.
        if (fault == std::errc() && end == digits.data() + digits.size() && number > written &&
            name == photo_name(number)) {
            numbers.push_back(number);
        }
    }
    std::sort(numbers.begin(), numbers.end());
    return numbers;
}

// "photo-03.png to photo-05.png, photo-09.png"
std::string ranges(const std::vector<int>& numbers) {
    std::string text;
    for (std::size_t i = 0; i < numbers.size();) {
        std::size_t last = i;
        while (last + 1 < numbers.size() && numbers[last + 1] == numbers[last] + 1)
            ++last;
        text += (text.empty() ? "" : ", ") + photo_name(numbers[i]);
        if (last > i) text += " to " + photo_name(numbers[last]);
        i = last + 1;
    }
    return text;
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
    Workshop workshop(folder);
    if (!workshop.made()) {
        error = "cannot write in the folder '" + folder + "': " + std::strerror(errno);
        return false;
    }
    int written = 0;
    for (const CameraPhoto& photo : *album) {
        const std::string name = photo_name(written + 1);
        std::string target = folder;
        target += '/';
        target += name;
        if (!write_grey_png(workshop.file(name), PHOTO_WIDTH, PHOTO_HEIGHT, photo.grey, error)) {
            error = "cannot write '" + target + "'";
            return false;
        }
        if (!workshop.move(name, target)) {
            error = "cannot write '" + target + "': " + std::strerror(errno);
            return false;
        }
        ++written;
    }
    std::fprintf(out, "%d photo%s written to %s\n", written, written == 1 ? "" : "s",
                 folder.c_str());
    const std::vector<int> older = older_photos(folder, written);
    if (!older.empty()) {
        std::fprintf(out, "%s beside them: %s\n",
                     older.size() == 1 ? "an older photo remains" : "older photos remain",
                     ranges(older).c_str());
    }
    return true;
}

}  // namespace vorpelt::saves
