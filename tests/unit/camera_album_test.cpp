// SPDX-License-Identifier: MIT
#include "check/saves/camera_album.h"

#include <gtest/gtest.h>

#include "tests/support/camera_save.h"

namespace vorpelt::testing {
namespace {

using saves::camera_album;
using saves::camera_save_problem;
using saves::camera_save_problem_text;
using saves::CameraPhoto;
using saves::CameraSaveProblem;

TEST(CameraAlbum, DecodesEachPhotoInTheAlbumsOrder) {
    std::vector<uint8_t> save = blank_camera_save();
    put_test_photo(save, 0, 2);
    put_test_photo(save, 3, 1);
    put_test_photo(save, 29, 3);
    // A photo deleted on the camera keeps its picture, but no number.
    put_test_photo(save, 5, 4);
    set_album_number(save, 5, 0);
    const auto album = camera_album(save);
    ASSERT_TRUE(album);
    ASSERT_EQ(album->size(), 3u);
    const int slots[] = {3, 0, 29};
    for (std::size_t i = 0; i < album->size(); ++i) {
        const CameraPhoto& photo = (*album)[i];
        EXPECT_EQ(photo.number, static_cast<int>(i) + 1);
        EXPECT_EQ(photo.slot, slots[i]);
        EXPECT_EQ(photo.grey, test_photo_grey(slots[i])) << "slot " << slots[i];
    }
}

// Single pixels put in by hand: the first row's bit 7 of the low byte is the top left,
// the second byte is the colour's high bit, the 17th tile starts the second tile row.
TEST(CameraAlbum, PixelsComeFromTheirTileBitsAndRows) {
    std::vector<uint8_t> save = blank_camera_save();
    set_album_number(save, 1, 1);
    const std::size_t slot = 0x3000;
    save[slot + 0] = 0x80;                 // (0, 0) colour 1
    save[slot + 1] = 0x01;                 // (7, 0) colour 2
    save[slot + 16 + 2 * 3] = 0x40;        // tile 1, row 3: (9, 3) colour 1
    save[slot + 16 + 2 * 3 + 1] = 0x40;    // ... and colour 3 then
    save[slot + 16 * 16 + 14] = 0x01;      // tile 16, row 7: (7, 15) colour 1
    save[slot + 16 * 16 * 14 - 1] = 0x01;  // the last tile's last row: (127, 111) colour 2
    const auto album = camera_album(save);
    ASSERT_TRUE(album);
    ASSERT_EQ(album->size(), 1u);
    std::vector<uint8_t> expected(128 * 112, 0xFF);
    expected[0] = 0xAA;
    expected[7] = 0x55;
    expected[3 * 128 + 9] = 0x00;
    expected[15 * 128 + 7] = 0xAA;
    expected[111 * 128 + 127] = 0x55;
    EXPECT_EQ(album->front().grey, expected);
}

TEST(CameraAlbum, RefusesASaveOfAnotherSize) {
    for (std::size_t size :
         {std::size_t{0}, CAMERA_SAVE - 1, CAMERA_SAVE + 1, std::size_t{0x8000}}) {
        const std::vector<uint8_t> save(size, 0);
        EXPECT_FALSE(camera_album(save)) << size;
        EXPECT_FALSE(camera_album(save, true)) << size;
    }
    EXPECT_EQ(camera_save_problem(std::vector<uint8_t>(CAMERA_SAVE - 1)),
              CameraSaveProblem::TOO_SHORT);
    EXPECT_EQ(camera_save_problem(std::vector<uint8_t>(CAMERA_SAVE + 1)),
              CameraSaveProblem::TOO_LONG);
    EXPECT_TRUE(camera_album(blank_camera_save())->empty());
}

// A save of the camera's size is a camera's only by its index's markers and checksums, or
// by the cartridge it came from; an MBC5 game's blank 128 KB save shows no 30 white photos.
TEST(CameraAlbum, TellsACamerasSaveByItsIndex) {
    std::vector<uint8_t> camera = blank_camera_save();
    put_test_photo(camera, 2, 1);
    // The first copy damaged: the camera's second copy still holds, with its numbers.
    std::vector<uint8_t> first_damaged = camera;
    first_damaged[0x11B2 + 7] = 0x05;
    std::vector<uint8_t> both_damaged = first_damaged;
    both_damaged[0x11D7 + 9] = 0x06;
    std::vector<uint8_t> no_marker = camera;
    no_marker[0x11B2 + 30] = 'm';
    no_marker[0x11D7 + 30] = 'm';
    struct Case {
        const char* name;
        std::vector<uint8_t> save;
        CameraSaveProblem problem;
        std::size_t photos;  // read as a camera cartridge's save
    };
    const std::vector<Case> cases{
        {"camera", camera, CameraSaveProblem::NONE, 1},
        {"first copy damaged", first_damaged, CameraSaveProblem::NONE, 1},
        {"both copies damaged", both_damaged, CameraSaveProblem::BAD_CHECKSUMS, 0},
        {"no marker", no_marker, CameraSaveProblem::NO_MARKERS, 0},
        {"zeros", std::vector<uint8_t>(CAMERA_SAVE, 0x00), CameraSaveProblem::NO_MARKERS, 0},
        {"erased", std::vector<uint8_t>(CAMERA_SAVE, 0xFF), CameraSaveProblem::NO_MARKERS, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(camera_save_problem(c.save), c.problem) << c.name;
        const auto album = camera_album(c.save);
        EXPECT_EQ(album.has_value(), c.problem == CameraSaveProblem::NONE) << c.name;
        const auto from_camera = camera_album(c.save, true);
        ASSERT_TRUE(from_camera) << c.name;
        ASSERT_EQ(from_camera->size(), c.photos) << c.name;
        if (c.photos == 1) {
            EXPECT_EQ(from_camera->front().slot, 2) << c.name;
        }
    }
    EXPECT_EQ(camera_save_problem_text(CameraSaveProblem::TOO_SHORT, 5), "5 bytes, not 131072");
    EXPECT_EQ(camera_save_problem_text(CameraSaveProblem::NONE, CAMERA_SAVE), "");
}

}  // namespace
}  // namespace vorpelt::testing
