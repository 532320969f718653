// The program's entry on Qt: the program's own switches, the process's environment, then the
// framework's start on the platform object, which lives until the program ends.
#include <cstdio>
#include <string>
#include <vector>

#include "platform/family/menu_start.h"
#include "platform/framework/win_app.h"
#include "platform/qt/platform.h"
#include "platform/qt/process_environment.h"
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
    // No thread exists yet: the one moment the environment may be changed.
    const std::string failure = pibo::qt::DecideProcessEnvironment();
    if (!failure.empty()) {
        std::fprintf(stderr, "%s\n", failure.c_str());
        return -1; // as any start that cannot set up the application
    }
    pibo::qt::Platform platform;
    platform.WindowSystem().KeepOneInstance();
    if (switches.lock)
        platform.WindowSystem().LockForChild();
    if (menuStart)
        platform.AfterFirstFrame(&pibo::family::StartFolderCare);
    const int nReturnCode = AfxRunApplication(hInstance, argc, argv);
    // Before the platform takes the application down.
    pibo::family::FinishFolderCare();
    return nReturnCode;
}
