// The key press in process, on the real frame and view of the program (Qt's offscreen platform):
// an acted key-down from the key message to the picture painted on a 1920x1080 client area and
// shown, and its sound requested; the same for a key of a storm, whose picture is painted but not
// shown; and a key-down that is rejected (the view is not re-armed).
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <unistd.h>

#include <QCoreApplication>
#include <QKeyEvent>
#include <QWidget>
#include <benchmark/benchmark.h>

#include "app/PiboApp.h"
#include "platform/qt/platform.h"
#include "platform/qt/process_environment.h"
#include "platform/qt/window.h"
#include "platform/settings/profile_store.h"
#include "res/module.h"
#include "tests/support/client_widget.h"
#include "view/PiboView.h"

namespace {

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;

// The program, started once for all benchmarks, its client area 1920 by 1080.
struct Program {
    Program() {
        ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
        dir = std::filesystem::temp_directory_path() /
              ("pibo-key-bench-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        std::filesystem::current_path(dir);
        static char name[] = "pibo";
        static char* argv[] = {name, nullptr};
        pibo::qt::DecideProcessEnvironment();
        AfxWinInit(&g_piboModule, 1, argv);
        app.SetProfileStore(std::make_unique<pibo::settings::ProfileStore>(dir / "config"));
        if (!app.InitInstance())
            std::abort();
        frame = app.m_pMainWnd;
        view = static_cast<CPiboView*>(static_cast<CFrameWnd*>(frame)->GetActiveView());
        QWidget* top = pibo::qt::WidgetOf(frame->m_hWnd);
        QWidget* client = test_support::ClientOf(view->m_hWnd);
        top->showNormal();
        for (int i = 0; i < 3 && (client->width() != kWidth || client->height() != kHeight); ++i) {
            top->resize(top->width() + kWidth - client->width(),
                        top->height() + kHeight - client->height());
            QCoreApplication::processEvents();
        }
        if (client->width() != kWidth || client->height() != kHeight)
            std::abort();
    }

    pibo::qt::Platform platform;
    std::filesystem::path dir;
    CPiboApp app;
    CWnd* frame = nullptr;
    CPiboView* view = nullptr;
};

// Made once and never taken down: at exit the benchmark's figures are written, and the process
// ends there. Left to static destruction, Qt's offscreen platform is gone before the application
// object that still holds a window on it, and the exit crashes.
Program& TheProgram() {
    static Program& program = *new Program;
    static const bool ending = [] {
        std::atexit([] {
            std::filesystem::remove_all(TheProgram().dir);
            std::fflush(nullptr);
            std::_Exit(0);
        });
        return true;
    }();
    (void)ending;
    return program;
}

LPARAM KeyLParam(UINT flags) {
    return MAKELPARAM(1, static_cast<WORD>(flags));
}

// The view paints a key's picture into its kept client area and shows it to the window system at
// most once a display frame; an isolated key press is shown at once. Each key here is shown, as an
// isolated one would be: the repaint is timed with the key.
void BM_ActedKeyDown(benchmark::State& state) {
    Program& p = TheProgram();
    QWidget* client = test_support::ClientOf(p.view->m_hWnd);
    UINT key = 'A';
    for (auto _ : state) {
        CWnd::DispatchFromPlatform(p.view, WM_KEYDOWN, key, KeyLParam(0x1E));
        client->repaint();
        state.PauseTiming();
        CWnd::DispatchFromPlatform(p.view, WM_KEYUP, key, KeyLParam(0xC01E));
        key = key == 'Z' ? 'A' : key + 1;
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ActedKeyDown)->Unit(benchmark::kMillisecond)->MinTime(3.0);

// The same through the real window: a Qt key event, its translation, the dispatch.
void BM_ActedKeyEvent(benchmark::State& state) {
    Program& p = TheProgram();
    QWidget* w = pibo::qt::WidgetOf(p.view->m_hWnd);
    QWidget* client = test_support::ClientOf(p.view->m_hWnd);
    int key = Qt::Key_A;
    for (auto _ : state) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(QChar(key)));
        QCoreApplication::sendEvent(w, &press);
        client->repaint();
        state.PauseTiming();
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, QString(QChar(key)));
        QCoreApplication::sendEvent(w, &release);
        key = key == Qt::Key_Z ? Qt::Key_A : key + 1;
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ActedKeyEvent)->Unit(benchmark::kMillisecond)->MinTime(3.0);

// A key of a storm: painted into the kept client area, not shown before the next one.
void BM_ActedKeyDownInAStorm(benchmark::State& state) {
    Program& p = TheProgram();
    UINT key = 'A';
    for (auto _ : state) {
        CWnd::DispatchFromPlatform(p.view, WM_KEYDOWN, key, KeyLParam(0x1E));
        CWnd::DispatchFromPlatform(p.view, WM_KEYUP, key, KeyLParam(0xC01E));
        key = key == 'Z' ? 'A' : key + 1;
    }
}
BENCHMARK(BM_ActedKeyDownInAStorm)->Unit(benchmark::kMicrosecond)->MinTime(1.0);

void BM_RejectedKeyDown(benchmark::State& state) {
    Program& p = TheProgram();
    CWnd::DispatchFromPlatform(p.view, WM_KEYDOWN, 'Q', KeyLParam(0x10));
    for (auto _ : state)
        CWnd::DispatchFromPlatform(p.view, WM_KEYDOWN, 'Q', KeyLParam(0x4010));
    CWnd::DispatchFromPlatform(p.view, WM_KEYUP, 'Q', KeyLParam(0xC010));
}
BENCHMARK(BM_RejectedKeyDown)->Unit(benchmark::kMicrosecond);

} // namespace
