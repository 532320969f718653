// The first show of the main window: start-up shows the frame in the ordinary state and maximises
// it at once, and the window system is to see one maximised window, never a normal one first.
#include <QApplication>
#include <QEvent>
#include <QIcon>
#include <QWidget>
#include <gtest/gtest.h>

#include "platform/qt/window.h"
#include "res/resource.h"
#include "tests/gui/program_fixture.h"

namespace {

using gui_test::Program;

// Every show of a top-level widget, with the window state it was shown in.
class ShowLog : public QObject {
public:
    ShowLog() { qApp->installEventFilter(this); }
    ~ShowLog() override { qApp->removeEventFilter(this); }
    ShowLog(const ShowLog&) = delete;
    ShowLog& operator=(const ShowLog&) = delete;

    std::vector<std::pair<QWidget*, Qt::WindowStates>> shows;
    // Whether each top-level widget shown had its own icon when it was shown.
    std::vector<std::pair<QWidget*, bool>> icons;

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show && watched->isWidgetType()) {
            auto* w = static_cast<QWidget*>(watched);
            if (w->isWindow()) {
                shows.emplace_back(w, w->windowState());
                icons.emplace_back(w, w->testAttribute(Qt::WA_SetWindowIcon));
            }
        }
        return false;
    }
};

TEST(FirstShow, StartUpShowsTheFrameOnceAndMaximised) {
    ShowLog log;
    Program p;
    ASSERT_TRUE(p.Start());
    QApplication::processEvents();
    int frameShows = 0;
    for (const auto& [widget, state] : log.shows) {
        if (widget != p.frameWidget())
            continue;
        ++frameShows;
        EXPECT_TRUE(state & Qt::WindowMaximized) << "the frame was shown in another state first";
    }
    EXPECT_EQ(frameShows, 1);
    EXPECT_TRUE(p.frameWidget()->isVisible());
}

// The window manager draws the title bar when it maps the window: an icon set later makes it draw
// the title bar a second time, a change on the screen after the first frame; large renditions
// make the first frame come later.
TEST(FirstShow, TheFrameHasItsIconBeforeItIsShown) {
    ShowLog log;
    Program p;
    ASSERT_TRUE(p.Start());
    QApplication::processEvents();
    int frameShows = 0;
    for (const auto& [widget, hadIcon] : log.icons) {
        if (widget != p.frameWidget())
            continue;
        ++frameShows;
        EXPECT_TRUE(hadIcon) << "the frame was shown before its icon was set";
    }
    EXPECT_EQ(frameShows, 1);
    // The small renditions a title bar draws, and none of the large ones that the window manager
    // would read before it maps the window.
    const QList<QSize> sizes = p.frameWidget()->windowIcon().availableSizes();
    EXPECT_TRUE(sizes.contains(QSize(16, 16)) && sizes.contains(QSize(32, 32)));
    for (const QSize& size : sizes)
        EXPECT_LE(size.width(), 64) << "a large rendition on the frame";
}

// A second frame window, made as the template makes the main one; it deletes itself when destroyed.
CFrameWnd* NewFrame() {
    auto* frame = new CFrameWnd;
    if (!frame->LoadFrame(IDR_MAINFRAME))
        return nullptr;
    return frame;
}

TEST(FirstShow, WhoeverAsksFindsAnOrdinaryFirstShowDone) {
    Program p;
    ASSERT_TRUE(p.Start());
    CFrameWnd* other = NewFrame();
    ASSERT_NE(other, nullptr);
    QWidget* w = pibo::qt::WidgetOf(RealWindow(other->m_hWnd));
    EXPECT_FALSE(other->ShowWindow(SW_SHOWNORMAL));
    EXPECT_TRUE(other->IsWindowVisible());
    EXPECT_TRUE(w->isVisible());
    EXPECT_FALSE(w->windowState() & Qt::WindowMaximized);
    other->DestroyWindow();
}

TEST(FirstShow, AnOrdinaryFirstShowHappensWhenTheLoopRuns) {
    Program p;
    ASSERT_TRUE(p.Start());
    CFrameWnd* other = NewFrame();
    ASSERT_NE(other, nullptr);
    QWidget* w = pibo::qt::WidgetOf(RealWindow(other->m_hWnd));
    EXPECT_FALSE(other->ShowWindow(SW_SHOWNORMAL));
    QApplication::processEvents();
    EXPECT_TRUE(w->isVisible());
    // A later show reports the window as shown before.
    EXPECT_TRUE(other->ShowWindow(SW_SHOWMAXIMIZED));
    other->DestroyWindow();
}

// Paint events that reach a top-level widget or any widget inside it.
class PaintCount : public QObject {
public:
    explicit PaintCount(QWidget* window) : m_window(window) { qApp->installEventFilter(this); }
    ~PaintCount() override { qApp->removeEventFilter(this); }
    PaintCount(const PaintCount&) = delete;
    PaintCount& operator=(const PaintCount&) = delete;

    int paints = 0;

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && watched->isWidgetType() &&
            static_cast<QWidget*>(watched)->window() == m_window)
            ++paints;
        return false;
    }

private:
    QWidget* m_window;
};

// Once the frame is on the screen, UpdateWindow still paints it before it returns; only the wait
// for its first exposure, which paints it all, makes a second paint unneeded.
TEST(FirstShow, UpdateWindowOfAShownFramePaintsItBeforeItReturns) {
    Program p;
    ASSERT_TRUE(p.Start());
    QApplication::processEvents();
    ASSERT_TRUE(p.frameWidget()->isVisible());
    PaintCount count(p.frameWidget());
    p.frame()->UpdateWindow();
    EXPECT_GT(count.paints, 0);
}

} // namespace
