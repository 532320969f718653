// Where the lock's windows go, given the screens as rectangles on the desktop: the main window on
// the primary screen (on the first usable one when the primary is unusable or not known), and a
// companion window on every other screen, so that no part of the desktop is left to click on.
//
// A screen of no size gets nothing. A screen whose whole rectangle lies within one that already
// has a window (a mirrored or cloned monitor) gets none either: it shows that window already.
#pragma once

#include <vector>

namespace pibo::lock {

struct ScreenArea {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

struct ScreenCover {
    int main = -1;               // the main window's screen; -1 when no screen is usable
    std::vector<int> companions; // the screens that get a companion, in the order given
};

// screens: as the window system lists them; primary: the index of the primary screen, or -1.
ScreenCover PlanScreenCover(const std::vector<ScreenArea>& screens, int primary);

} // namespace pibo::lock
