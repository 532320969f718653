// The window that covers a screen other than the main window's while the program is locked: full
// screen, the colour of the main window's background, nothing else. It never keeps the keyboard
// from the main window: it asks not to be given it, and whenever it is given it anyway (a click,
// a pager, a compositor that focuses what is clicked) it says so at once, for the lock to hand
// the keyboard back, and passes on every key that reaches it meanwhile (a compositor may refuse
// to move the keyboard back: sway only marks the window urgent).
#pragma once

#include <functional>

#include <QColor>
#include <QWidget>

class QKeyEvent;

namespace pibo::lock {

class CompanionWindow : public QWidget {
public:
    CompanionWindow(const QColor& colour, std::function<void()> onFocus,
                    std::function<void(QKeyEvent*)> onKey);

protected:
    bool event(QEvent* event) override;

private:
    std::function<void()> m_onFocus;
    std::function<void(QKeyEvent*)> m_onKey;
};

} // namespace pibo::lock
