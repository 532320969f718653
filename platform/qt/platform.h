// Everything the Qt layer keeps for the life of the program, in one object that AfxWinMain owns
// (tests and benchmarks that start the framework make their own): the QApplication once made,
// the window system the framework reaches it through, and the text and picture decoding the
// graphics layer takes from Qt. Made, it installs the window system and the toolkit; destroyed,
// it takes down the application it made (not one made elsewhere), then puts back what was
// installed before.
#pragma once

#include "platform/qt/application.h"
#include "platform/qt/gdi_toolkit.h"
#include "platform/qt/qt_window_system.h"

namespace pibo::qt {

class Platform {
public:
    Platform();
    ~Platform();
    Platform(const Platform&) = delete;
    Platform& operator=(const Platform&) = delete;

    QtWindowSystem& WindowSystem() { return m_windowSystem; }
    // Work that must not delay the first frame, called once on the GUI thread right after it.
    void AfterFirstFrame(void (*call)()) { m_application.AfterFirstFrame(call); }
    // For an application made elsewhere (the GUI tests'): the settings the program's own gets.
    void ConfigureApplication() { m_application.Configure(); }

private:
    GdiToolkit m_toolkit;
    Application m_application;
    QtWindowSystem m_windowSystem{m_application};
    pibo::framework::WindowSystem* m_previousWindowSystem;
};

} // namespace pibo::qt
