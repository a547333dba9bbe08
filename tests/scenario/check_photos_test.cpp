// SPDX-License-Identifier: MIT
// vorpelt-check --photos as a user runs it: a camera save built with known pictures in,
// PNG files out, each decoded again here and compared pixel for pixel.
#include <gtest/gtest.h>
#include <png.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "tests/support/build_paths.h"
#include "tests/support/camera_save.h"
#include "tests/support/shell_command.h"
#include "tests/support/temp_dir.h"

namespace vorpelt::testing {
namespace {

const std::string CHECK = binary_dir() + "/vorpelt-check";

CommandResult photos(const std::string& folder, const std::string& save) {
    return run_command(shell_quote(CHECK) + " --photos " + shell_quote(folder) + " " +
                       shell_quote(save));
}

struct Decoded {
    png_uint_32 width = 0;
    png_uint_32 height = 0;
    std::vector<uint8_t> grey;
};

Decoded decode_png(const std::string& name) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    Decoded decoded;
    if (png_image_begin_read_from_file(&image, name.c_str()) == 0) return decoded;
    image.format = PNG_FORMAT_GRAY;
    decoded.width = image.width;
    decoded.height = image.height;
    decoded.grey.resize(PNG_IMAGE_SIZE(image));
    if (png_image_finish_read(&image, nullptr, decoded.grey.data(), 0, nullptr) == 0) {
        decoded.grey.clear();
    }
    return decoded;
}

TEST(CheckPhotos, WritesEveryPhotoOfTheAlbumAsItsPixels) {
    TempDir dir;
    std::vector<uint8_t> save = blank_camera_save();
    put_test_photo(save, 7, 2);
    put_test_photo(save, 2, 1);
    put_test_photo(save, 20, 3);
    write_bytes(dir.file("camera.sav"), save);
    const std::string folder = dir.file("album");
    const CommandResult run = photos(folder, dir.file("camera.sav"));
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "3 photos written to " + folder + "\n");
    EXPECT_EQ(run.err, "");
    const int slots[] = {2, 7, 20};
    for (int i = 0; i < 3; ++i) {
        const std::string name = folder + "/photo-0" + std::to_string(i + 1) + ".png";
        const Decoded png = decode_png(name);
        EXPECT_EQ(png.width, 128u) << name;
        EXPECT_EQ(png.height, 112u) << name;
        EXPECT_EQ(png.grey, test_photo_grey(slots[i])) << name;
    }
    EXPECT_FALSE(file_exists(folder + "/photo-04.png"));

    // Again into the same folder: the photos are replaced, no temporary file is left, and
    // the one the smaller album leaves is named.
    set_album_number(save, 20, 0);
    write_bytes(dir.file("camera.sav"), save);
    const CommandResult again = photos(folder, dir.file("camera.sav"));
    ASSERT_EQ(again.status, 0) << again.err;
    EXPECT_EQ(again.out, "2 photos written to " + folder +
                             "\nan older photo remains beside them: photo-03.png\n");
    const CommandResult listing = run_command("ls -A " + shell_quote(folder));
    EXPECT_EQ(listing.out, "photo-01.png\nphoto-02.png\nphoto-03.png\n");
}

// A link planted under a photo's name is replaced by the photo, never written through;
// the older photos beyond the album are named, runs of them as ranges.
TEST(CheckPhotos, APlantedLinkIsReplacedAndOlderPhotosAreNamed) {
    TempDir dir;
    std::vector<uint8_t> save = blank_camera_save();
    put_test_photo(save, 4, 1);
    write_bytes(dir.file("camera.sav"), save);
    const std::string folder = dir.file("album");
    ASSERT_EQ(mkdir(folder.c_str(), 0755), 0);
    write_bytes(dir.file("precious"), {1, 2, 3});
    ASSERT_EQ(symlink(dir.file("precious").c_str(), (folder + "/photo-01.png").c_str()), 0);
    for (const char* older : {"photo-03.png", "photo-04.png", "photo-05.png", "photo-09.png",
                              "photo-1.png", "notes.txt"}) {
        write_bytes(folder + "/" + older, {0});
    }
    const CommandResult run = photos(folder, dir.file("camera.sav"));
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "1 photo written to " + folder +
                           "\nolder photos remain beside them: photo-03.png to photo-05.png, "
                           "photo-09.png\n");
    EXPECT_EQ(read_bytes(dir.file("precious")), (std::vector<uint8_t>{1, 2, 3}));
    struct stat info {};
    ASSERT_EQ(lstat((folder + "/photo-01.png").c_str(), &info), 0);
    EXPECT_TRUE(S_ISREG(info.st_mode));
    EXPECT_EQ(decode_png(folder + "/photo-01.png").grey, test_photo_grey(4));
    const CommandResult listing = run_command("ls -A " + shell_quote(folder));
    EXPECT_EQ(listing.out,
              "notes.txt\nphoto-01.png\nphoto-03.png\nphoto-04.png\nphoto-05.png\nphoto-09.png\n"
              "photo-1.png\n");
}

TEST(CheckPhotos, OnePhotoAndNone) {
    TempDir dir;
    std::vector<uint8_t> save = blank_camera_save();
    write_bytes(dir.file("empty.sav"), save);
    put_test_photo(save, 0, 1);
    write_bytes(dir.file("one.sav"), save);
    EXPECT_EQ(photos(dir.file("none"), dir.file("empty.sav")).out,
              "0 photos written to " + dir.file("none") + "\n");
    EXPECT_EQ(photos(dir.file("one"), dir.file("one.sav")).out,
              "1 photo written to " + dir.file("one") + "\n");
    EXPECT_EQ(decode_png(dir.file("one/photo-01.png")).grey, test_photo_grey(0));
}

TEST(CheckPhotos, RefusesWhatIsNoCameraSaveAndWritesNothing) {
    TempDir dir;
    write_bytes(dir.file("short.sav"), std::vector<uint8_t>(CAMERA_SAVE - 1));
    write_bytes(dir.file("long.sav"), std::vector<uint8_t>(CAMERA_SAVE + 1));
    write_bytes(dir.file("camera.sav"), blank_camera_save());
    // An MBC5 game's blank save has the camera's size, but no album.
    write_bytes(dir.file("blank.sav"), std::vector<uint8_t>(CAMERA_SAVE));
    write_bytes(dir.file("a-file"), {1});
    struct Case {
        std::string folder;
        std::string save;
        std::string message;
    };
    const std::vector<Case> cases{
        {dir.file("out"), dir.file("short.sav"),
         "'" + dir.file("short.sav") + "' is no camera save: 131071 bytes, not 131072"},
        {dir.file("out"), dir.file("long.sav"),
         "'" + dir.file("long.sav") + "' is no camera save: more than 131072 bytes"},
        {dir.file("out"), dir.file("blank.sav"),
         "'" + dir.file("blank.sav") + "' is no camera save: its album index has no camera marker"},
        {dir.file("out"), dir.file("missing.sav"),
         "cannot read '" + dir.file("missing.sav") + "': No such file or directory"},
        {dir.file("a-file"), dir.file("camera.sav"),
         "'" + dir.file("a-file") + "' is not a folder"},
    };
    for (const Case& c : cases) {
        const CommandResult run = photos(c.folder, c.save);
        EXPECT_EQ(run.status, 2) << c.save;
        EXPECT_EQ(run.out, "") << c.save;
        EXPECT_EQ(run.err, "vorpelt-check: " + c.message + "\n");
    }
    EXPECT_FALSE(file_exists(dir.file("out")));
    const CommandResult two = run_command(shell_quote(CHECK) + " --photos " +
                                          shell_quote(dir.file("out")) + " a.sav b.sav");
    EXPECT_EQ(two.status, 2);
    EXPECT_NE(two.err.find("--photos takes one save file"), std::string::npos);
}

}  // namespace
}  // namespace vorpelt::testing
