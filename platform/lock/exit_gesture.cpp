#include "platform/lock/exit_gesture.h"

#include <algorithm>
#include <array>

#include <Qt>

namespace pibo::lock {

namespace {

constexpr std::array<int, 4> kWord = {Qt::Key_Q, Qt::Key_U, Qt::Key_I, Qt::Key_T};

bool IsCtrl(int key) {
    return key == Qt::Key_Control;
}
bool IsAlt(int key) {
    return key == Qt::Key_Alt;
}

} // namespace

bool ExitGesture::onlyCtrlAndAltHeld() const {
    bool ctrl = false;
    bool alt = false;
    for (int key : m_held) {
        if (IsCtrl(key))
            ctrl = true;
        else if (IsAlt(key))
            alt = true;
        else
            return false;
    }
    return ctrl && alt;
}

bool ExitGesture::press(int key, bool autoRepeat) {
    if (autoRepeat)
        return false;
    if (IsCtrl(key) || IsAlt(key)) {
        // Both Ctrl keys (and both Alt keys) report the same code: each press holds one more.
        m_held.push_back(key);
        return false;
    }
    if (std::find(m_held.begin(), m_held.end(), key) != m_held.end())
        return false; // a repeat the window system did not mark
    const bool clean = onlyCtrlAndAltHeld();
    m_held.push_back(key);
    if (!clean) {
        m_typed = 0;
        return false;
    }
    if (key == kWord[static_cast<std::size_t>(m_typed)])
        ++m_typed;
    else
        m_typed = key == kWord[0] ? 1 : 0;
    if (m_typed == static_cast<int>(kWord.size())) {
        m_typed = 0;
        return true;
    }
    return false;
}

void ExitGesture::release(int key) {
    auto it = std::find(m_held.begin(), m_held.end(), key);
    if (it != m_held.end())
        m_held.erase(it);
    const bool ctrl = std::any_of(m_held.begin(), m_held.end(), IsCtrl);
    const bool alt = std::any_of(m_held.begin(), m_held.end(), IsAlt);
    if (!ctrl || !alt)
        m_typed = 0;
}

void ExitGesture::reset() {
    m_held.clear();
    m_typed = 0;
}

} // namespace pibo::lock
