#include <gtest/gtest.h>

#include "media/MediaFiles.h"
#include "media/PictureNumbers.h"

// Picture numbers by key and the media paths and file names.

TEST(MediaNames, PictureNumbers) {
    struct Case {
        UINT key;
        UINT picture;
    };
    for (Case c : {Case{'A', 129}, Case{'B', 130}, Case{'Z', 154}}) {
        EXPECT_TRUE(IsLetterKey(c.key));
        EXPECT_EQ(LetterPictureNumber(c.key), c.picture);
    }
    for (Case c : {Case{'0', 155}, Case{'5', 160}, Case{'9', 164}}) {
        EXPECT_TRUE(IsDigitKey(c.key));
        EXPECT_EQ(DigitPictureNumber(c.key), c.picture);
    }
    // Neighbours of the ranges, and the keypad digits, are other keys.
    for (UINT key : {UINT{'@'}, UINT{'['}, UINT{'/'}, UINT{':'}, UINT{101}, UINT{0}})
        EXPECT_FALSE(IsLetterKey(key) || IsDigitKey(key)) << key;
}

TEST(MediaNames, OtherKeyPicturesCycleThroughSix) {
    UINT count = 0;
    std::vector<UINT> shown;
    for (int press = 0; press < 7; ++press) {
        shown.push_back(OtherKeyPictureNumber(count));
        count = NextOtherKeyCount(count);
    }
    EXPECT_EQ(shown, (std::vector<UINT>{165, 166, 167, 168, 169, 170, 165}));
}

TEST(MediaNames, FolderPathsAndFileNames) {
    EXPECT_EQ(StartupSoundPath("/home/kim"), "/home/kim/sounds/takeoff.wav");
    // The separator is appended even after a root that ends in one.
    EXPECT_EQ(StartupSoundPath("/"), "//sounds/takeoff.wav");

    EXPECT_EQ(KeyFileName('A', kSoundExtension), "A.wav");
    EXPECT_EQ(KeyFileName('7', kSoundExtension), "7.wav");
    EXPECT_EQ(KeyFileName('B', kPictureExtension), "B.bmp");
    EXPECT_STREQ(kLButtonDownSound, "enter.wav");
    EXPECT_STREQ(kLButtonUpSound, "tab.wav");
    EXPECT_STREQ(kRButtonDownSound, "ctrl.wav");
    EXPECT_STREQ(kRButtonUpSound, "back.wav");
}
