// The parent's way out of the lock, against what a child does to a keyboard.
#include "platform/lock/exit_gesture.h"

#include <gtest/gtest.h>

#include <Qt>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

namespace {

using pibo::lock::ExitGesture;

struct KeyStep {
    bool down;
    int key;
    bool repeat = false;
};

// Feeds the steps; how many times the gesture completed.
int Completions(ExitGesture& gesture, const std::vector<KeyStep>& steps) {
    int n = 0;
    for (const KeyStep& s : steps) {
        if (s.down)
            n += gesture.press(s.key, s.repeat) ? 1 : 0;
        else
            gesture.release(s.key);
    }
    return n;
}

std::vector<KeyStep> Tap(int key) {
    return {{true, key}, {false, key}};
}

std::vector<KeyStep> Concat(std::initializer_list<std::vector<KeyStep>> parts) {
    std::vector<KeyStep> all;
    for (const auto& p : parts)
        all.insert(all.end(), p.begin(), p.end());
    return all;
}

const std::vector<KeyStep> kHoldCtrlAlt = {{true, Qt::Key_Control}, {true, Qt::Key_Alt}};
const std::vector<KeyStep> kLetCtrlAltGo = {{false, Qt::Key_Alt}, {false, Qt::Key_Control}};
const std::vector<KeyStep> kQuit =
    Concat({Tap(Qt::Key_Q), Tap(Qt::Key_U), Tap(Qt::Key_I), Tap(Qt::Key_T)});

// Every key of a full keyboard, as Qt names them.
std::vector<int> AllKeys() {
    std::vector<int> keys;
    for (int k = Qt::Key_A; k <= Qt::Key_Z; ++k)
        keys.push_back(k);
    for (int k = Qt::Key_0; k <= Qt::Key_9; ++k)
        keys.push_back(k);
    for (int k = Qt::Key_F1; k <= Qt::Key_F12; ++k)
        keys.push_back(k);
    for (int k : {Qt::Key_Escape,      Qt::Key_Tab,          Qt::Key_Backspace, Qt::Key_Return,
                  Qt::Key_Space,       Qt::Key_Left,         Qt::Key_Right,     Qt::Key_Up,
                  Qt::Key_Down,        Qt::Key_Home,         Qt::Key_End,       Qt::Key_Delete,
                  Qt::Key_Insert,      Qt::Key_PageUp,       Qt::Key_PageDown,  Qt::Key_Comma,
                  Qt::Key_Period,      Qt::Key_Slash,        Qt::Key_Semicolon, Qt::Key_Apostrophe,
                  Qt::Key_BracketLeft, Qt::Key_BracketRight, Qt::Key_Backslash, Qt::Key_Minus,
                  Qt::Key_Equal,       Qt::Key_QuoteLeft,    Qt::Key_CapsLock,  Qt::Key_NumLock,
                  Qt::Key_Menu,        Qt::Key_Print})
        keys.push_back(k);
    return keys;
}
const std::vector<int> kModifiers = {Qt::Key_Control, Qt::Key_Alt,   Qt::Key_Shift,
                                     Qt::Key_Meta,    Qt::Key_AltGr, Qt::Key_Super_L};

TEST(ExitGesture, HoldingCtrlAltAndTypingQuitAlwaysEndsTheLock) {
    const struct {
        const char* name;
        std::vector<KeyStep> steps;
    } cases[] = {
        {"ctrl then alt, quit", Concat({kHoldCtrlAlt, kQuit, kLetCtrlAltGo})},
        {"alt then ctrl, quit",
         Concat({{{true, Qt::Key_Alt}, {true, Qt::Key_Control}}, kQuit, kLetCtrlAltGo})},
        {"after a mistyped start",
         Concat({kHoldCtrlAlt, Tap(Qt::Key_Q), Tap(Qt::Key_Q), Tap(Qt::Key_W), kQuit})},
        {"after q q", Concat({kHoldCtrlAlt, Tap(Qt::Key_Q), kQuit})},
        {"letters held a while, with repeats",
         Concat({kHoldCtrlAlt,
                 {{true, Qt::Key_Q}, {true, Qt::Key_Q, true}, {true, Qt::Key_Q, true}},
                 {{false, Qt::Key_Q}},
                 Tap(Qt::Key_U),
                 Tap(Qt::Key_I),
                 Tap(Qt::Key_T)})},
        {"after the child mashed", Concat({Tap(Qt::Key_A),
                                           Tap(Qt::Key_Space),
                                           {{true, Qt::Key_Shift}, {false, Qt::Key_Shift}},
                                           kHoldCtrlAlt,
                                           kQuit})},
        {"both ctrl keys, one let go",
         Concat({{{true, Qt::Key_Control}}, kHoldCtrlAlt, {{false, Qt::Key_Control}}, kQuit})},
    };
    for (const auto& c : cases) {
        ExitGesture gesture;
        EXPECT_EQ(Completions(gesture, c.steps), 1) << c.name;
    }
}

TEST(ExitGesture, NearMissesAndMashPatternsNeverEndIt) {
    std::vector<KeyStep> row;
    // A palm rolled along the top letter row: q w e r t y u i o p, each down before the last is
    // up, with Ctrl and Alt held by the other hand.
    const int topRow[] = {Qt::Key_Q, Qt::Key_W, Qt::Key_E, Qt::Key_R, Qt::Key_T,
                          Qt::Key_Y, Qt::Key_U, Qt::Key_I, Qt::Key_O, Qt::Key_P};
    std::vector<KeyStep> roll = kHoldCtrlAlt;
    for (std::size_t i = 0; i < std::size(topRow); ++i) {
        roll.push_back({true, topRow[i]});
        if (i > 0)
            roll.push_back({false, topRow[i - 1]});
    }
    // Sitting on the keyboard: Ctrl, Alt and half the keys down at once, then the rest.
    std::vector<KeyStep> sit = kHoldCtrlAlt;
    for (int k : AllKeys())
        sit.push_back({true, k});
    for (int k : AllKeys())
        sit.push_back({false, k});
    // The word typed with its letters overlapping: u goes down while q is still held.
    const std::vector<KeyStep> overlapping =
        Concat({kHoldCtrlAlt,
                {{true, Qt::Key_Q}, {true, Qt::Key_U}, {false, Qt::Key_Q}, {false, Qt::Key_U}},
                Tap(Qt::Key_I),
                Tap(Qt::Key_T)});
    const struct {
        const char* name;
        std::vector<KeyStep> steps;
    } cases[] = {
        {"quit without modifiers", kQuit},
        {"quit with Ctrl only", Concat({{{true, Qt::Key_Control}}, kQuit})},
        {"quit with Alt only", Concat({{{true, Qt::Key_Alt}}, kQuit})},
        {"quit with Ctrl+Alt+Shift", Concat({kHoldCtrlAlt, {{true, Qt::Key_Shift}}, kQuit})},
        {"quit with Ctrl+Alt+Super", Concat({kHoldCtrlAlt, {{true, Qt::Key_Meta}}, kQuit})},
        {"Alt let go midway", Concat({kHoldCtrlAlt,
                                      Tap(Qt::Key_Q),
                                      Tap(Qt::Key_U),
                                      {{false, Qt::Key_Alt}},
                                      {{true, Qt::Key_Alt}},
                                      Tap(Qt::Key_I),
                                      Tap(Qt::Key_T)})},
        {"another key in between", Concat({kHoldCtrlAlt, Tap(Qt::Key_Q), Tap(Qt::Key_U),
                                           Tap(Qt::Key_X), Tap(Qt::Key_I), Tap(Qt::Key_T)})},
        {"qui and a held t repeating",
         Concat({kHoldCtrlAlt,
                 Tap(Qt::Key_Q),
                 Tap(Qt::Key_U),
                 Tap(Qt::Key_I),
                 {{true, Qt::Key_A}, {true, Qt::Key_T}, {true, Qt::Key_T, true}}})},
        {"tiuq",
         Concat({kHoldCtrlAlt, Tap(Qt::Key_T), Tap(Qt::Key_I), Tap(Qt::Key_U), Tap(Qt::Key_Q)})},
        {"palm rolled over the top row", roll},
        {"sitting on the keyboard", sit},
        {"letters overlapping", overlapping},
        {"a key held down through the word (its release lost)",
         Concat({{{true, Qt::Key_Space}}, kHoldCtrlAlt, kQuit})},
    };
    for (const auto& c : cases) {
        ExitGesture gesture;
        EXPECT_EQ(Completions(gesture, c.steps), 0) << c.name;
    }
}

// A child at the keyboard for a long while: 100,000 presses and releases of random keys, a random
// set of modifiers held along the way, repeats of held keys, several seeds.
TEST(ExitGesture, HundredThousandRandomPressesAndReleasesNeverEndIt) {
    const std::vector<int> keys = AllKeys();
    for (unsigned seed : {1u, 2u, 3u, 2024u, 99991u}) {
        std::mt19937 random(seed);
        ExitGesture gesture;
        std::vector<int> held;
        int completions = 0;
        int progressed = 0;
        int events = 0;
        while (events < 100000) {
            // Every other stretch of 2,000 events the child leans on Ctrl and Alt, alone, and
            // taps keys: the state the word must be typed in.
            const bool leaning = (events / 2000) % 2 == 1;
            if (leaning &&
                !(held.size() == 2 && held[0] == Qt::Key_Control && held[1] == Qt::Key_Alt)) {
                for (int key : held)
                    gesture.release(key);
                held = {Qt::Key_Control, Qt::Key_Alt};
                gesture.press(Qt::Key_Control, false);
                gesture.press(Qt::Key_Alt, false);
                events += static_cast<int>(held.size()) + 2;
            }
            const auto r = leaning ? 50 : random() % 100;
            if (r < 20) { // a modifier goes down or up
                const int mod = kModifiers[random() % kModifiers.size()];
                auto it = std::find(held.begin(), held.end(), mod);
                if (it == held.end()) {
                    held.push_back(mod);
                    completions += gesture.press(mod, false) ? 1 : 0;
                } else {
                    held.erase(it);
                    gesture.release(mod);
                }
                ++events;
            } else if (r < 80) { // a key tapped
                const int key = keys[random() % keys.size()];
                if (std::find(held.begin(), held.end(), key) != held.end())
                    continue;
                progressed += gesture.progress() > 0 ? 1 : 0;
                completions += gesture.press(key, false) ? 1 : 0;
                gesture.release(key);
                events += 2;
            } else if (r < 86) { // a key pressed and held
                const int key = keys[random() % keys.size()];
                if (std::find(held.begin(), held.end(), key) == held.end())
                    held.push_back(key);
                completions += gesture.press(key, false) ? 1 : 0;
                ++events;
            } else if (r < 90 && !held.empty()) { // a held key repeats
                completions += gesture.press(held[random() % held.size()], true) ? 1 : 0;
                ++events;
            } else if (!held.empty()) { // a held key comes up
                const std::size_t at = random() % held.size();
                gesture.release(held[at]);
                held.erase(held.begin() + static_cast<std::ptrdiff_t>(at));
                ++events;
            }
        }
        EXPECT_EQ(completions, 0) << "seed " << seed;
        // The mash does get the word started now and then: the gate is what holds.
        EXPECT_GT(progressed, 0) << "seed " << seed;
    }
}

} // namespace
