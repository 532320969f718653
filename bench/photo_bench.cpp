// Own pictures from a phone, in process on the real frame and view of the program (Qt's offscreen
// platform with one 1920x1080 screen, the client area 1920x1080): a key press with a
// 12-megapixel JPEG against one with a built-in picture, from the key message to the picture
// painted and shown; the first press of a photo (decoded, nothing kept); the memory after 36
// photos each shown once; and a decompression bomb of each format refused.
//
//   photo_bench --benchmark_filter=Key --benchmark_enable_random_interleaving=true
//       --benchmark_repetitions=10
//   photo_bench --benchmark_filter=ThirtySix     (alone: it reads the process's peak memory)
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>

#include <QCoreApplication>
#include <QFile>
#include <QWidget>
#include <benchmark/benchmark.h>

#include "app/PiboApp.h"
#include "bench/process_memory.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/picture_file.h"
#include "platform/qt/platform.h"
#include "platform/qt/process_environment.h"
#include "platform/qt/window.h"
#include "platform/settings/profile_store.h"
#include "res/module.h"
#include "tests/support/client_widget.h"
#include "tests/support/picture_fixtures.h"
#include "view/PiboView.h"

namespace {

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;
constexpr char kKeys[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";

// The program, started once, in a folder whose mypics/ holds the photo under all 36 names.
struct Program {
    Program() {
        dir = std::filesystem::temp_directory_path() /
              ("pibo-photo-bench-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir / "mypics");
        const std::string screens = (dir / "screen.json").string();
        std::ofstream(screens) << R"({"screens":[{"name":"bench","x":0,"y":0,"width":)" << kWidth
                               << R"(,"height":)" << kHeight
                               << R"(,"logicalDpi":96,"logicalBaseDpi":96,"dpr":1}]})";
        ::setenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + screens).c_str(), 1);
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
        client = test_support::ClientOf(view->m_hWnd);
        top->showNormal();
        for (int i = 0; i < 3 && (client->width() != kWidth || client->height() != kHeight); ++i) {
            top->resize(top->width() + kWidth - client->width(),
                        top->height() + kHeight - client->height());
            QCoreApplication::processEvents();
        }
        if (client->width() != kWidth || client->height() != kHeight)
            std::abort();
        const QByteArray photo = picture_fixtures::PhonePhoto();
        photoBytes = photo.size();
        for (const char* k = kKeys; *k; ++k) {
            QFile file(QString::fromStdString((dir / "mypics" / (std::string(1, *k) + ".jpg"))));
            if (!file.open(QIODevice::WriteOnly) || file.write(photo) != photo.size())
                std::abort();
        }
    }

    // One fresh key press, painted and shown, timed; its key-up not.
    void Press(UINT key, benchmark::State& state) {
        CWnd::DispatchFromPlatform(view, WM_KEYDOWN, key, MAKELPARAM(1, 0x1E));
        client->repaint();
        state.PauseTiming();
        CWnd::DispatchFromPlatform(view, WM_KEYUP, key, MAKELPARAM(1, 0xC01E));
        state.ResumeTiming();
    }

    pibo::qt::Platform platform;
    std::filesystem::path dir;
    CPiboApp app;
    CWnd* frame = nullptr;
    CPiboView* view = nullptr;
    QWidget* client = nullptr;
    qsizetype photoBytes = 0;
};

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

// A letter with its built-in picture, as the program starts (own pictures off).
void BM_KeyBuiltInPicture(benchmark::State& state) {
    Program& p = TheProgram();
    p.view->m_bOwnPictures = FALSE;
    for (auto _ : state)
        p.Press('A', state);
}
BENCHMARK(BM_KeyBuiltInPicture)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The same letter showing its 12-megapixel photo, decoded at an earlier press and kept.
void BM_KeyPhoneJpeg(benchmark::State& state) {
    Program& p = TheProgram();
    p.view->m_bOwnPictures = TRUE;
    CWnd::DispatchFromPlatform(p.view, WM_KEYDOWN, 'A', MAKELPARAM(1, 0x1E));
    CWnd::DispatchFromPlatform(p.view, WM_KEYUP, 'A', MAKELPARAM(1, 0xC01E));
    for (auto _ : state)
        p.Press('A', state);
    state.counters["photo_bytes"] = static_cast<double>(p.photoBytes);
    p.view->m_bOwnPictures = FALSE;
}
BENCHMARK(BM_KeyPhoneJpeg)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The first press of a photo: read and decoded at the screen's size.
void BM_FirstPressOfAPhoneJpeg(benchmark::State& state) {
    Program& p = TheProgram();
    p.view->m_bOwnPictures = TRUE;
    for (auto _ : state) {
        state.PauseTiming();
        pibo::gdi::KeptPictures().Clear();
        state.ResumeTiming();
        p.Press('B', state);
    }
    p.view->m_bOwnPictures = FALSE;
}
BENCHMARK(BM_FirstPressOfAPhoneJpeg)->Unit(benchmark::kMillisecond)->Iterations(10);

// 36 photos, each shown once: the process's resident memory before and after and its peak.
void BM_ThirtySixPhotosShownOnce(benchmark::State& state) {
    Program& p = TheProgram();
    pibo::gdi::KeptPictures().Clear();
    p.view->m_bOwnPictures = TRUE;
    const long before = StatusKiB("VmRSS");
    std::ofstream("/proc/self/clear_refs") << "5"; // the peak from here on
    for (auto _ : state) {
        for (const char* k = kKeys; *k; ++k)
            p.Press(static_cast<UINT>(*k), state);
    }
    state.counters["rss_before_MiB"] = static_cast<double>(before) / 1024.0;
    state.counters["rss_after_MiB"] = static_cast<double>(StatusKiB("VmRSS")) / 1024.0;
    state.counters["rss_peak_MiB"] = static_cast<double>(StatusKiB("VmHWM")) / 1024.0;
    state.counters["kept_MiB"] =
        static_cast<double>(pibo::gdi::KeptPictures().Bytes()) / (1024.0 * 1024.0);
    p.view->m_bOwnPictures = FALSE;
}
BENCHMARK(BM_ThirtySixPhotosShownOnce)->Unit(benchmark::kMillisecond)->Iterations(1);

// A tiny file claiming a huge picture, loaded as a key loads it: refused from its header.
void BM_BombRefused(benchmark::State& state) {
    TheProgram();
    const picture_fixtures::Fixture bombs[] = {
        {"bomb.png", picture_fixtures::PngClaiming(QSize(30000, 30000))},
        {"bomb.jpg", picture_fixtures::JpegClaiming(QSize(65000, 65000))},
        {"bomb.webp", picture_fixtures::WebPClaiming(QSize(16777216, 16777216))},
        {"bomb.gif", picture_fixtures::GifClaiming(QSize(65535, 65535))},
    };
    const picture_fixtures::Fixture& bomb = bombs[state.range(0)];
    const std::string path = (TheProgram().dir / bomb.name).string();
    QFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::WriteOnly) || file.write(bomb.bytes) != bomb.bytes.size())
        std::abort();
    file.close();
    state.SetLabel(bomb.name);
    for (auto _ : state) {
        state.PauseTiming();
        pibo::gdi::KeptPictures().Clear(); // every load reads and refuses the file afresh
        state.ResumeTiming();
        HANDLE h = LoadImageA(nullptr, path.c_str(), IMAGE_BITMAP, 0, 0,
                              LR_LOADFROMFILE | LR_CREATEDIBSECTION | LR_DEFAULTSIZE);
        if (h)
            std::abort();
    }
}
BENCHMARK(BM_BombRefused)->DenseRange(0, 3)->Unit(benchmark::kMicrosecond);

} // namespace
