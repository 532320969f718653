// The Qt application the framework runs on, made once per process.
#pragma once

#include <memory>
#include <string>

class QApplication;

namespace pibo::qt {

class Application {
public:
    Application() = default;
    ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // Makes the QApplication unless one exists (tests make their own), then configures it. Qt is
    // given no arguments of the process: they are the program's own command line. A platform that
    // fails inside Qt ends the process with one line and status 255.
    void Make(const char* programName);
    // What every window relies on, applied once to the application however it was made: a lone
    // Alt does not move the keyboard focus into a menu bar, Qt keeps no settings files of its own
    // (a file dialog would remember its folder), and closing the last window quits nothing by
    // itself (the framework ends the loop).
    void Configure();
    // Destroys the QApplication made by Make, if any.
    void Destroy();
    // Work for the GUI thread once the first frame is shown; given before Make.
    void AfterFirstFrame(void (*call)()) { m_afterFirstFrame = call; }

private:
    // Work on the pool (the font database read at start) may use the application's platform,
    // which goes before QCoreApplication's own end would wait for the pool: it is waited for
    // first.
    struct WaitForPoolThenDelete {
        void operator()(QApplication* application) const;
    };

    std::string m_programName;
    int m_argc = 1;
    char* m_argv[2] = {nullptr, nullptr};
    std::unique_ptr<QApplication, WaitForPoolThenDelete> m_application;
    bool m_configured = false;
    void (*m_afterFirstFrame)() = nullptr;
};

} // namespace pibo::qt
