// The window that covers a screen other than the main window's while the program is locked: full
// screen, the colour of the main window's background, nothing else. It never keeps the keyboard:
// it asks not to be given it, and whenever it is given it anyway (a click, a pager, a compositor
// that focuses what the pointer clicks) it says so at once, for the lock to hand the keyboard
// back to the main window.
#pragma once

#include <functional>

#include <QColor>
#include <QWidget>

namespace pibo::lock {

class CompanionWindow : public QWidget {
public:
    CompanionWindow(const QColor& colour, std::function<void()> onFocus);

protected:
    bool event(QEvent* event) override;

private:
    std::function<void()> m_onFocus;
};

} // namespace pibo::lock
