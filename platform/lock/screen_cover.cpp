#include "platform/lock/screen_cover.h"

#include <cstddef>

namespace pibo::lock {

namespace {

bool Usable(const ScreenArea& s) {
    return s.width > 0 && s.height > 0;
}

// Whether `inner` lies wholly within `outer`, computed without overflow for any int rectangle.
bool Within(const ScreenArea& inner, const ScreenArea& outer) {
    const long long il = inner.x, it = inner.y;
    const long long ir = il + inner.width, ib = it + inner.height;
    const long long ol = outer.x, ot = outer.y;
    const long long orr = ol + outer.width, ob = ot + outer.height;
    return il >= ol && it >= ot && ir <= orr && ib <= ob;
}

} // namespace

ScreenCover PlanScreenCover(const std::vector<ScreenArea>& screens, int primary) {
    ScreenCover cover;
    const int count = static_cast<int>(screens.size());
    if (primary >= 0 && primary < count && Usable(screens[static_cast<std::size_t>(primary)]))
        cover.main = primary;
    for (int i = 0; cover.main < 0 && i < count; ++i) {
        if (Usable(screens[static_cast<std::size_t>(i)]))
            cover.main = i;
    }
    if (cover.main < 0)
        return cover;

    std::vector<int> covered{cover.main};
    for (int i = 0; i < count; ++i) {
        const ScreenArea& screen = screens[static_cast<std::size_t>(i)];
        if (i == cover.main || !Usable(screen))
            continue;
        bool shown = false;
        for (int c : covered)
            shown = shown || Within(screen, screens[static_cast<std::size_t>(c)]);
        if (shown)
            continue;
        cover.companions.push_back(i);
        covered.push_back(i);
    }
    return cover;
}

} // namespace pibo::lock
