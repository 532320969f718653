// The lock for a small child inside the program: each way a key or a close request reaches a menu
// command or ends the window, and the hint for the parent at the foot of the prompt screen, run
// once unlocked (where the program behaves as usual) and once locked (where it must not). The lock
// is a stand-in installed through the lock's interface, as the X11 or Wayland lock installs itself:
// what is tested is what the program does with the answers.
#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPalette>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "platform/lock/child_lock.h"
#include "platform/lock/lock_texts.h"
#include "tests/gui/lock_for.h"
#include "tests/gui/program_fixture.h"

namespace {

using gui_test::Program;

using gui_test::LockFor;

// Counts the modal windows that open while the object lives, and closes each.
class ModalsSeen {
public:
    ModalsSeen() {
        m_timer = new QTimer;
        QObject::connect(m_timer, &QTimer::timeout, m_timer, [this] {
            if (QWidget* modal = QApplication::activeModalWidget(); modal && modal->isVisible()) {
                ++count;
                modal->close();
            }
        });
        m_timer->start(10);
    }
    ~ModalsSeen() { delete m_timer; }
    ModalsSeen(const ModalsSeen&) = delete;
    ModalsSeen& operator=(const ModalsSeen&) = delete;
    int count = 0;

private:
    QPointer<QTimer> m_timer;
};

QMenuBar* MenuBar(const Program& p) {
    return qobject_cast<QMainWindow*>(p.frameWidget())->menuBar();
}

bool MainWindowClosed(const Program& p) {
    gui_test::ProcessEvents(50);
    return p.app.m_pMainWnd == nullptr;
}

// Pixels of the client area's foot (where the hint goes) that are not the window colour.
int MarkedFootPixels(const Program& p) {
    QWidget* client = p.client();
    const QImage img = client->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QRgb background = client->palette().color(QPalette::Window).rgb() & 0xFFFFFF;
    int marked = 0;
    for (int y = std::max(0, img.height() - 48); y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            marked += (img.pixel(x, y) & 0xFFFFFF) != background;
    return marked;
}

struct LockPath {
    const char* name;
    // Runs the path on the started program; whether the program did what it does unlocked.
    std::function<bool(Program&)> asUnlocked;
};

const LockPath kPaths[] = {
    {"the close box (the window system asks the frame to close)",
     [](Program& p) {
         p.frameWidget()->close();
         return MainWindowClosed(p);
     }},
    {"WM_CLOSE",
     [](Program& p) {
         p.frame()->SendMessage(WM_CLOSE, 0, 0);
         return MainWindowClosed(p);
     }},
    {"File > Exit",
     [](Program& p) {
         MenuBar(p)->actions().at(0)->menu()->actions().at(0)->trigger();
         return MainWindowClosed(p);
     }},
    {"Ctrl+O opens the Open dialog",
     [](Program& p) {
         ModalsSeen modals;
         QTest::keyClick(p.viewWidget(), Qt::Key_O, Qt::ControlModifier);
         gui_test::ProcessEvents(50);
         return modals.count > 0;
     }},
    {"Ctrl+N switches own pictures off",
     [](Program& p) {
         p.view()->m_bOwnPictures = TRUE;
         QTest::keyClick(p.viewWidget(), Qt::Key_N, Qt::ControlModifier);
         gui_test::ProcessEvents();
         return p.view()->m_bOwnPictures == FALSE;
     }},
    {"the menu titles carry their Alt+letter",
     [](Program& p) {
         bool marked = true;
         for (QAction* title : MenuBar(p)->actions())
             marked = marked && title->text().contains(QLatin1Char('&'));
         return marked;
     }},
    {"Alt+F opens the File menu",
     [](Program& p) {
         QWidget* view = p.viewWidget();
         QTest::simulateEvent(view, true, Qt::Key_Alt, Qt::NoModifier, QString(), false);
         QTest::simulateEvent(view, true, Qt::Key_F, Qt::AltModifier, QString(), false);
         QWidget* popup = QApplication::activePopupWidget();
         QWidget* target = popup ? popup : view;
         QTest::simulateEvent(target, false, Qt::Key_F, Qt::AltModifier, QString(), false);
         QTest::simulateEvent(target, false, Qt::Key_Alt, Qt::AltModifier, QString(), false);
         if (popup)
             popup->close();
         return popup != nullptr;
     }},
    {"no hint at the foot of the prompt screen",
     [](Program& p) { return MarkedFootPixels(p) == 0; }},
};

TEST(ChildLock, EachWayToACommandOrAClose) {
    for (bool locked : {false, true}) {
        for (const LockPath& path : kPaths) {
            SCOPED_TRACE(testing::Message() << (locked ? "locked: " : "unlocked: ") << path.name);
            Program p;
            LockFor lock(locked);
            ASSERT_TRUE(p.Start());
            gui_test::ProcessEvents();
            EXPECT_EQ(path.asUnlocked(p), !locked);
            if (locked) {
                EXPECT_NE(p.app.m_pMainWnd, nullptr);
                EXPECT_TRUE(p.frameWidget() && p.frameWidget()->isVisible());
            }
        }
    }
}

// Locked, the keys that would reach a command act as keys: each plays its sound.
TEST(ChildLock, KeysThatWouldReachACommandActAsKeys) {
    Program p;
    LockFor lock(true);
    ASSERT_TRUE(p.Start());
    gui_test::ProcessEvents();
    const std::string dir(p.view()->m_strSoundDir);
    gui_test::NoModal nothingOpens;
    for (Qt::Key letter : {Qt::Key_O, Qt::Key_N, Qt::Key_S}) {
        SCOPED_TRACE(letter);
        p.sounds.clear();
        QTest::keyClick(p.viewWidget(), letter, Qt::ControlModifier);
        EXPECT_EQ(p.played(), std::vector<std::string>{dir + "ctrl.wav"});
    }
    // The hint is the one line the lock adds: well more than a few stray pixels.
    EXPECT_GT(MarkedFootPixels(p), 100);
}

} // namespace
