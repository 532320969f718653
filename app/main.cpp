#include "app/PiboApp.h"
#include "parents/parents_window_install.h"
#include "res/languages.h"
#include "res/module.h"

// The one application object, constructed before anything else runs.
CPiboApp theApp;

int main(int argc, char* argv[]) {
    // View > For parents... opens the parents' window.
    pibo::parents::InstallTheParentsWindow();
    // The module in the session's language: its texts, menus and dialogs translated, its
    // pictures, icon and accelerators the program's own.
    return AfxWinMain(PiboModuleForSession(), argc, argv);
}
