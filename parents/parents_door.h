// The way from the program's menu into the parents' window, without a toolkit: the program asks
// for the window here, and the window itself (parents_window.h, on Qt Widgets) installs its opener
// at start-up. The door stays shut while the child lock is on, whoever knocks.
#pragma once

#include <functional>
#include <string>

namespace pibo::parents {

// What the window needs from the program.
struct ParentsVisit {
    std::string folder;       // the current folder: sounds/ and mypics/ below it
    bool ownPictures = false; // own-pictures mode as it is now
    std::function<void(bool)> setOwnPictures;
};

using ParentsWindowOpener = std::function<void(const ParentsVisit&)>;

// The window's opener (an empty one takes it away).
void InstallParentsWindow(ParentsWindowOpener opener);

// Opens the parents' window and returns once it is closed; false, and nothing opens, while the
// child lock is on or no window is installed.
bool OpenParentsWindow(const ParentsVisit& visit);

// Whether the door would open now (for the menu item's enabled state).
bool ParentsWindowAvailable();

} // namespace pibo::parents
