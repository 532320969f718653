// The program's entry on Qt: the program's own switches, then the framework's start with the Qt
// window system installed.
#include <cstdio>
#include <string>
#include <vector>

#include "platform/family/menu_start.h"
#include "platform/framework/win_app.h"
#include "platform/qt/after_first_frame.h"
#include "platform/qt/application.h"
#include "platform/qt/qt_window_system.h"
#include "platform/switches/program_switches.h"

int AfxWinMain(HINSTANCE hInstance, int argc, char** argv) {
    // Started from the menu: in the family's folder, cared for once the window is up.
    const bool menuStart = argc > 0 && pibo::family::IsMenuStart(argv[0]);
    if (int status = 0; menuStart && pibo::family::PrepareMenuStart(argc, argv, &status))
        return status;
    // The program's own switches, --help and --lock; the standard command line ignores both.
    const pibo::switches::ProgramSwitches switches = pibo::switches::ReadProgramSwitches(
        std::vector<std::string>(argv + (argc > 0), argv + argc));
    if (switches.help) {
        std::fputs(pibo::switches::ProgramUsage("pibo").c_str(), stdout);
        return 0;
    }
    pibo::qt::QtWindowSystem& system = pibo::qt::InstallWindowSystem();
    system.KeepOneInstance();
    if (switches.lock)
        system.LockForChild();
    if (menuStart)
        pibo::qt::AfterFirstFrame(&pibo::family::StartFolderCare);
    const int nReturnCode = AfxRunApplication(hInstance, argc, argv);
    pibo::family::FinishFolderCare();
    pibo::qt::DestroyApplication();
    return nReturnCode;
}
