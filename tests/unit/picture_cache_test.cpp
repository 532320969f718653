// The kept photos: a bitmap shown from one shares its pixels and outlives its entry; the budget
// lets the photos used longest ago go first; a refusal is kept like a picture; another version of
// the file, or another screen, is never served.
#include <gtest/gtest.h>

#include "platform/gdi/picture_cache.h"
#include "platform/gdi/picture_decoder.h"

namespace {

using pibo::gdi::FileIdentity;
using pibo::gdi::PictureCache;

// A 4 by 4 picture (64 bytes of pixels) whose first pixel is `mark`.
std::unique_ptr<DibSection> Picture(BYTE mark) {
    auto dib = pibo::gdi::NewTrueColorDib(4, 4);
    dib->bits[0] = mark;
    return dib;
}

constexpr SIZE kScreen{1920, 1080};
const FileIdentity kFirstVersion{1, 10, 100, 1000, 1000};

TEST(PictureCache, AShownBitmapSharesThePixelsAndOutlivesItsEntry) {
    PictureCache cache(1024);
    std::unique_ptr<DibSection> shown = cache.Keep("A.jpg", kFirstVersion, kScreen, Picture(7));
    ASSERT_NE(shown, nullptr);
    auto again = cache.Find("A.jpg", kFirstVersion, kScreen);
    ASSERT_TRUE(again.has_value());
    ASSERT_NE(*again, nullptr);
    EXPECT_EQ((*again)->bits.get(), shown->bits.get());
    EXPECT_EQ((*again)->header.biWidth, 4);
    cache.Clear();
    EXPECT_EQ(cache.Bytes(), 0u);
    // Both still hold the pixels (AddressSanitizer sees a read of freed memory here otherwise).
    EXPECT_EQ(shown->bits[0], 7);
    again->reset();
    EXPECT_EQ(shown->bits[0], 7);
}

TEST(PictureCache, TheLeastRecentlyUsedGoFirstAndRefusalsAreKept) {
    PictureCache cache(3 * 64);
    cache.Keep("A.jpg", kFirstVersion, kScreen, Picture(1));
    cache.Keep("B.jpg", kFirstVersion, kScreen, Picture(2));
    cache.Keep("C.jpg", kFirstVersion, kScreen, Picture(3));
    cache.Keep("bomb.png", kFirstVersion, kScreen, nullptr);
    ASSERT_TRUE(cache.Find("A.jpg", kFirstVersion, kScreen).has_value()); // A used again
    cache.Keep("D.jpg", kFirstVersion, kScreen, Picture(4));              // B goes
    EXPECT_EQ(cache.Bytes(), 3u * 64);
    EXPECT_FALSE(cache.Find("B.jpg", kFirstVersion, kScreen).has_value());
    for (const char* kept : {"A.jpg", "C.jpg", "D.jpg"}) {
        auto found = cache.Find(kept, kFirstVersion, kScreen);
        ASSERT_TRUE(found.has_value()) << kept;
        EXPECT_NE(*found, nullptr) << kept;
    }
    auto refusal = cache.Find("bomb.png", kFirstVersion, kScreen);
    ASSERT_TRUE(refusal.has_value());
    EXPECT_EQ(*refusal, nullptr);

    // A picture over the whole budget is shown, not kept, and nothing is dropped for it.
    auto big = pibo::gdi::NewTrueColorDib(16, 16);
    BYTE* bits = big->bits.get();
    std::unique_ptr<DibSection> shown = cache.Keep("E.jpg", kFirstVersion, kScreen, std::move(big));
    EXPECT_EQ(shown->bits.get(), bits);
    EXPECT_FALSE(cache.Find("E.jpg", kFirstVersion, kScreen).has_value());
    EXPECT_TRUE(cache.Find("A.jpg", kFirstVersion, kScreen).has_value());
}

TEST(PictureCache, AnotherVersionOrScreenIsNeverServed) {
    struct Case {
        const char* what;
        FileIdentity identity;
        SIZE bound;
    };
    const Case cases[] = {
        {"rewritten", {1, 10, 100, 2000, 2000}, kScreen},
        {"replaced", {1, 11, 100, 1000, 3000}, kScreen},
        {"grown", {1, 10, 101, 1000, 1000}, kScreen},
        {"touched", {1, 10, 100, 1000, 4000}, kScreen},
        {"another disk", {2, 10, 100, 1000, 1000}, kScreen},
        {"another screen", kFirstVersion, {1280, 1024}},
    };
    for (const Case& c : cases) {
        PictureCache cache(1024);
        cache.Keep("A.jpg", kFirstVersion, kScreen, Picture(1));
        EXPECT_FALSE(cache.Find("A.jpg", c.identity, c.bound).has_value()) << c.what;
        // The stale entry is gone with its memory.
        EXPECT_EQ(cache.Bytes(), 0u) << c.what;
    }
}

} // namespace
