#include "platform/lock/lock_keeper.h"

#include <QApplication>
#include <QKeyEvent>
#include <QScreen>
#include <QTimer>
#include <QWindow>

#include <memory>
#include <vector>

#include "platform/framework/frame_wnd.h"
#include "platform/framework/view.h"
#include "platform/framework/win_app.h"
#include "platform/lock/companion_window.h"
#include "platform/lock/lock_texts.h"
#include "platform/lock/screen_cover.h"

namespace pibo::lock {

LockKeeper::LockKeeper() : QObject(QCoreApplication::instance()) {
    InstallChildLock(this);
    qApp->installEventFilter(this);
}

// Made a child of the application object, it goes in that object's destructor, after the
// application has let its windows go.
LockKeeper::~LockKeeper() {
    InstallChildLock(nullptr);
    if (QCoreApplication* app = QCoreApplication::instance())
        app->removeEventFilter(this);
}

void LockKeeper::dropCompanion(CompanionWindow* companion) {
    if (QWindow* handle = companion->windowHandle())
        companionGone(handle);
    delete companion;
}

void LockKeeper::dropCompanions() {
    for (auto& [screen, companion] : m_companions)
        dropCompanion(companion);
    m_companions.clear();
}

std::string LockKeeper::HintLine() const {
    if (!m_locked)
        return {};
    std::string line = LockHintText();
    const std::string more = hintAddition();
    if (!more.empty())
        line += kHintSeparator + more;
    return line;
}

void LockKeeper::forgetHeldKeys() {
    m_gesture.reset();
}

QWindow* LockKeeper::mainHandle() const {
    return m_window ? m_window->windowHandle() : nullptr;
}

void LockKeeper::hold(QWidget* mainWindow) {
    if (m_window == mainWindow) {
        cover(); // shown again: full screen again
        return;
    }
    m_window = mainWindow;
    // The companions go with the main window, however it goes.
    connect(mainWindow, &QObject::destroyed, this, [this] { dropCompanions(); });
    watchScreens();
    cover();
}

void LockKeeper::watchScreens() {
    connect(qApp, &QGuiApplication::screenAdded, this, [this](QScreen* screen) {
        connect(screen, &QScreen::geometryChanged, this, [this] { coverLater(); });
        coverLater();
    });
    connect(qApp, &QGuiApplication::screenRemoved, this, [this](QScreen* screen) {
        // Its companion goes at once: Qt would move it onto a screen that stays.
        if (auto it = m_companions.find(screen); it != m_companions.end()) {
            dropCompanion(it->second);
            m_companions.erase(it);
        }
        coverLater();
    });
    connect(qApp, &QGuiApplication::primaryScreenChanged, this, [this] { coverLater(); });
    for (QScreen* screen : QGuiApplication::screens())
        connect(screen, &QScreen::geometryChanged, this, [this] { coverLater(); });
}

// Screens change in bursts (an output and its mode, the primary after it): one cover for all.
void LockKeeper::coverLater() {
    if (std::exchange(m_coverPending, true))
        return;
    QTimer::singleShot(0, this, [this] {
        m_coverPending = false;
        cover();
    });
}

void LockKeeper::cover() {
    if (!m_locked || !m_window)
        return;
    const QList<QScreen*> screens = QGuiApplication::screens();
    std::vector<ScreenArea> areas;
    int primary = -1;
    for (QScreen* screen : screens) {
        const QRect r = screen->geometry();
        if (screen == QGuiApplication::primaryScreen())
            primary = static_cast<int>(areas.size());
        areas.push_back({r.x(), r.y(), r.width(), r.height()});
    }
    const ScreenCover plan = PlanScreenCover(areas, primary);
    if (plan.main < 0)
        return;
    place(m_window, screens[plan.main]);

    // The companions are known as such before they show (a window of the program's own that
    // shows is otherwise taken for a dialog).
    std::map<QScreen*, CompanionWindow*> kept;
    for (int index : plan.companions) {
        QScreen* screen = screens[index];
        if (auto it = m_companions.find(screen); it != m_companions.end()) {
            kept[screen] = it->second;
            m_companions.erase(it);
        } else {
            const QColor colour = m_window->palette().color(QPalette::Window);
            kept[screen] = new CompanionWindow(
                colour, [this] { companionFocused(); },
                [this](QKeyEvent* key) { companionKey(key); });
        }
    }
    for (auto& [screen, companion] : m_companions)
        dropCompanion(companion); // its screen now shows the main window, or a mirror of another
    m_companions = std::move(kept);
    for (auto& [screen, companion] : m_companions)
        place(companion, screen);
}

void LockKeeper::place(QWidget* window, QScreen* screen) {
    const Qt::WindowStates others = window->windowState() & ~Qt::WindowFullScreen;
    const bool moved = window->screen() != screen;
    if (moved && window->isVisible())
        window->setWindowState(others); // full screen again below, on its new screen
    if (moved || window->geometry() != screen->geometry()) {
        window->setScreen(screen);
        window->setGeometry(screen->geometry());
    }
    if (window == m_window) {
        if (!window->isFullScreen() || !window->isVisible())
            window->showFullScreen(); // and activated
        return;
    }
    // A companion is never activated (it asks not to be).
    window->setWindowState(others | Qt::WindowFullScreen);
    window->setVisible(true);
}

bool LockKeeper::isCompanion(QObject* watched) const {
    for (const auto& [screen, companion] : m_companions) {
        if (watched == companion || watched == companion->windowHandle())
            return true;
    }
    return false;
}

// A companion was given the keyboard, or clicked: the keyboard goes back to the main window.
void LockKeeper::companionFocused() {
    if (!m_locked || !m_window)
        return;
    m_window->activateWindow();
    keepKeys();
}

// A key that reached a companion (the compositor left the keyboard there) is the main window's.
void LockKeeper::companionKey(QKeyEvent* key) {
    if (!m_locked || !mainHandle())
        return;
    std::unique_ptr<QEvent> copy(key->clone());
    QCoreApplication::sendEvent(mainHandle(), copy.get());
}

bool LockKeeper::eventFilter(QObject* watched, QEvent* event) {
    if (!m_locked)
        return false;
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
        // Each key event reaches a top-level window once before its widgets; one that reached a
        // companion is seen when it is passed on to the main window.
        if (watched->isWindowType() && !isCompanion(watched))
            seeKey(static_cast<QKeyEvent*>(event));
        break;
    case QEvent::Expose:
        if (watched == mainHandle() && mainHandle()->isExposed())
            keepKeys();
        else if (watched->isWindowType() && isCompanion(watched))
            companionExposed(static_cast<QWindow*>(watched));
        break;
    case QEvent::Show:
        if (auto* widget = qobject_cast<QWidget*>(watched);
            widget && widget->isWindow() && widget != m_window && !isCompanion(widget)) {
            // A menu of ours takes the keys over while open; a dialog needs them itself.
            if (widget->windowType() != Qt::Popup && widget->windowType() != Qt::ToolTip)
                dialogShown();
        }
        break;
    case QEvent::Hide:
        if (auto* widget = qobject_cast<QWidget*>(watched);
            widget && widget->isWindow() && widget != m_window && !isCompanion(widget))
            QTimer::singleShot(0, this, [this] { keepKeys(); });
        break;
    case QEvent::WindowActivate:
        if (watched == m_window)
            QTimer::singleShot(0, this, [this] { keepKeys(); });
        break;
    case QEvent::WindowDeactivate:
        if (watched == m_window)
            forgetHeldKeys();
        break;
    default:
        break;
    }
    return false;
}

void LockKeeper::seeKey(QKeyEvent* key) {
    const bool done = key->type() == QEvent::KeyPress
                          ? m_gesture.press(key->key(), key->isAutoRepeat())
                          : (m_gesture.release(key->key()), false);
    if (done)
        QTimer::singleShot(0, this, [this] { leave(); });
}

void LockKeeper::hintChanged() {
    // The prompt screen is the view's painting: the framework paints it again.
    auto* pFrame = dynamic_cast<CFrameWnd*>(AfxGetMainWnd());
    if (CView* pView = pFrame ? pFrame->GetActiveView() : nullptr)
        pView->Invalidate();
}

// The parent's way out: the lock goes, then the window closes as it would unlocked.
void LockKeeper::leave() {
    if (!m_locked)
        return;
    letKeysGo();
    m_locked = false;
    dropCompanions();
    if (m_window)
        m_window->close();
}

} // namespace pibo::lock
