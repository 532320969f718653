// What the lock does alike on X11 and on Wayland: the main window full screen on the primary
// screen and a companion window on every other screen, followed as screens come and go; the
// keyboard handed back to the main window whenever a companion is given it; the parent's way out
// (see ExitGesture) watched on every key. How the desktop's shortcuts are kept from the keys is
// the display's own: X11Lock grabs, WaylandLock asks the compositor to inhibit them.
#pragma once

#include <map>

#include <QObject>
#include <QPointer>
#include <QWidget>

#include "platform/lock/child_lock.h"
#include "platform/lock/exit_gesture.h"

class QScreen;
class QWindow;

namespace pibo::lock {

class CompanionWindow;

class LockKeeper : public QObject, public ChildLock {
public:
    LockKeeper();
    ~LockKeeper() override;

    bool IsLocked() const override { return m_locked; }
    std::string HintLine() const override;

    // Shows the main window locked and keeps it so until the way out is taken.
    void hold(QWidget* mainWindow);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

    // The display's part. keepKeys: the main window has been shown, exposed or activated, or a
    // window of the program's own has gone; the desktop's shortcuts are to be kept from the keys.
    virtual void keepKeys() = 0;
    // A dialog of the program's own (not a menu) is shown: it needs the keys itself.
    virtual void dialogShown() {}
    // The way out was taken: the desktop gets its keys back.
    virtual void letKeysGo() = 0;
    // A sentence after the way out in the hint line, when the display has something to say.
    virtual std::string hintAddition() const { return {}; }
    // A companion window has been exposed (its surface exists), or is about to go.
    virtual void companionExposed(QWindow*) {}
    virtual void companionGone(QWindow*) {}

    QWidget* mainWindow() const { return m_window; }
    QWindow* mainHandle() const;
    // The way out starts afresh: the keys seen held may be released elsewhere.
    void forgetHeldKeys();
    // The hint line changed: the prompt screen is painted again.
    void hintChanged();
    // Whether the object is one of the companions' windows or widgets.
    bool isCompanion(QObject* watched) const;

private:
    void watchScreens();
    void coverLater();
    void cover();
    void place(QWidget* window, QScreen* screen);
    void companionFocused();
    void companionKey(QKeyEvent* key);
    void dropCompanion(CompanionWindow* companion);
    void dropCompanions();
    void seeKey(QKeyEvent* key);
    void leave();

    QPointer<QWidget> m_window;
    std::map<QScreen*, CompanionWindow*> m_companions;
    ExitGesture m_gesture;
    bool m_locked = true;
    bool m_coverPending = false;
};

} // namespace pibo::lock
