// The parent's way out of the lock: hold Ctrl and Alt, nothing else, and type the word "quit".
//
// A child mashing the keyboard does not hit it: each of the four letters must be a fresh press
// while exactly Ctrl and Alt (either side) are held and no other key is down, in order, with no
// other key pressed in between. Rolling a palm or sitting on the keyboard holds other keys; held
// letters repeat but a repeat is no fresh press. A parent can read it on the prompt screen and
// type it without timing anything.
//
// Keys are Qt key codes (Qt::Key), which follow the keyboard layout: "quit" is typed by letter,
// wherever the letters sit.
#pragma once

#include <vector>

namespace pibo::lock {

class ExitGesture {
public:
    // A key went down; autoRepeat for the window system's repeats of a held key. True when this
    // press completes the gesture.
    bool press(int key, bool autoRepeat);
    // A key came up.
    void release(int key);
    // Forgets every key held, for when key releases may have gone elsewhere (focus lost).
    void reset();

    // How many letters of the word have been typed so far.
    int progress() const { return m_typed; }

private:
    bool onlyCtrlAndAltHeld() const;

    std::vector<int> m_held;
    int m_typed = 0;
};

} // namespace pibo::lock
