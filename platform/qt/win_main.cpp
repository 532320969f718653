// The program's entry on Qt: the program's own switches, then the framework's start with the Qt
// window system installed.
#include <cstdio>
#include <string>
#include <vector>

#include "platform/framework/child_lock.h"
#include "platform/framework/win_app.h"
#include "platform/lock/program_switches.h"
#include "platform/qt/application.h"
#include "platform/qt/qt_window_system.h"

int AfxWinMain(HINSTANCE hInstance, int argc, char** argv) {
    // The program's own switches, --help and --lock; the standard command line ignores both.
    const pibo::lock::ProgramSwitches switches =
        pibo::lock::ReadProgramSwitches(std::vector<std::string>(argv + (argc > 0), argv + argc));
    if (switches.help) {
        std::fputs(pibo::lock::ProgramUsage("pibo").c_str(), stdout);
        return 0;
    }
    pibo::lock::SetChildLock(switches.lock);
    pibo::qt::InstallWindowSystem().KeepOneInstance();
    const int nReturnCode = AfxRunApplication(hInstance, argc, argv);
    pibo::qt::DestroyApplication();
    return nReturnCode;
}
