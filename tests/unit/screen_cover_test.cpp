// Where the lock puts its windows, against lists of screen rectangles: every part of every
// screen covered, the main window on the primary screen, and no window twice on one picture.
#include "platform/lock/screen_cover.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

namespace {

using pibo::lock::PlanScreenCover;
using pibo::lock::ScreenArea;

TEST(ScreenCover, MainOnThePrimaryAndACompanionOnEveryOtherScreen) {
    const ScreenArea left{0, 0, 1024, 768};
    const ScreenArea right{1024, 0, 1024, 768};
    const ScreenArea below{0, 768, 1280, 1024};
    const ScreenArea leftOfOrigin{-1280, 0, 1280, 1024};
    const ScreenArea empty{2048, 0, 0, 768};
    const ScreenArea big{0, 0, 1920, 1080};
    const ScreenArea nearTheEnd{INT_MAX - 100, INT_MAX - 100, 100, 100};
    const struct {
        std::string name;
        std::vector<ScreenArea> screens;
        int primary;
        int main;
        std::vector<int> companions;
    } cases[] = {
        {"no screen", {}, -1, -1, {}},
        {"only empty screens", {empty, empty}, 0, -1, {}},
        {"one screen", {left}, 0, 0, {}},
        {"two side by side", {left, right}, 0, 0, {1}},
        {"the primary second", {left, right}, 1, 1, {0}},
        {"no primary known", {left, right}, -1, 0, {1}},
        {"a primary beyond the list", {left, right}, 7, 0, {1}},
        {"an empty primary", {empty, left, right}, 0, 1, {2}},
        {"an empty screen among others", {left, empty, right}, 0, 0, {2}},
        {"three screens", {left, right, below}, 2, 2, {0, 1}},
        {"left of the origin", {left, leftOfOrigin}, 0, 0, {1}},
        {"a mirror of the primary", {left, left}, 0, 0, {}},
        {"a mirror of a companion", {left, right, right}, 0, 0, {1}},
        {"a smaller clone within the primary", {big, left}, 0, 0, {}},
        {"a smaller clone within a companion", {right, big, left}, 0, 0, {1}},
        {"a larger screen around the primary", {left, big}, 0, 0, {1}},
        {"near the end of the coordinates", {left, nearTheEnd}, 0, 0, {1}},
        {"the primary unplugged: what is left", {right, below}, -1, 0, {1}},
    };
    for (const auto& c : cases) {
        const auto cover = PlanScreenCover(c.screens, c.primary);
        EXPECT_EQ(cover.main, c.main) << c.name;
        EXPECT_EQ(cover.companions, c.companions) << c.name;
    }
}

TEST(ScreenCover, EveryUsableScreenShowsAWindowAndNoScreenTwo) {
    // A grid of screens with mirrors and empty ones mixed in, each primary in turn.
    std::vector<ScreenArea> screens;
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 4; ++col)
            screens.push_back({col * 800, row * 600, (col + row) % 5 == 4 ? 0 : 800, 600});
    }
    screens.push_back(screens[5]); // a mirror
    for (int primary = -1; primary < static_cast<int>(screens.size()); ++primary) {
        const auto cover = PlanScreenCover(screens, primary);
        std::vector<int> shown(screens.size(), 0);
        ASSERT_GE(cover.main, 0);
        ++shown[static_cast<std::size_t>(cover.main)];
        for (int c : cover.companions)
            ++shown[static_cast<std::size_t>(c)];
        for (std::size_t i = 0; i < 12; ++i) {
            if (i == 5)
                continue; // one of the mirrored pair, checked below
            EXPECT_EQ(shown[i], screens[i].width > 0 ? 1 : 0)
                << "screen " << i << ", primary " << primary;
        }
        EXPECT_EQ(shown[5] + shown[12], 1) << "the mirrored pair, primary " << primary;
    }
}

} // namespace
