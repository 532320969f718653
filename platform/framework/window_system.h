// The application-level half of the window host: what the framework asks of the window system
// that is not one window's. The toolkit layer installs it at start-up, the way the application
// takes its settings store; without one the framework makes no windows (a framework object then
// behaves as one whose window is gone) and runs no loop.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/framework/window_host.h"
#include "platform/win/resource_module.h"

namespace pibo::framework {

struct FileDialogRequest {
    bool bOpen;           // "Open" (the file must exist), else "Save As"
    std::string title;    // empty: the toolkit's own
    std::string fileName; // proposed name, or a path whose folder to open in
    Window* owner;        // nullptr: none
    std::string filter;   // the name of the one filter, which shows every file
};

class WindowSystem {
public:
    virtual ~WindowSystem() = default;

    // Reaches the window system once per process; false, with one line printed, when it cannot.
    virtual bool Start(const char* programName) = 0;
    // The message loop, until QuitLoop.
    virtual void RunLoop() = 0;
    // Ends a running loop with the status; nothing when no loop runs.
    virtual void QuitLoop(int nExitCode) = 0;

    // The real windows of a frame (its menu and icon from resource nIDResource), of a view (the
    // only pane of `parent`, filling its client area) and of a dialog made from a template.
    virtual Window* CreateFrame(CWnd* pWnd, HINSTANCE hInstance, UINT nIDResource) = 0;
    virtual Window* CreateView(CWnd* pWnd, Window* parent) = 0;
    virtual Window* CreateDialog(CWnd* pWnd, HINSTANCE hInstance, const DialogResource& tmpl,
                                 Window* owner) = 0;
    // The window that has the keyboard focus, or nullptr.
    virtual Window* FocusWindow() const = 0;
    // A surface of no size that paints nowhere, for a framework object without a window.
    virtual std::unique_ptr<DrawingSurface> OpenScratchSurface() = 0;

    // A modal message box; the prompt's buttons and icon as nType gives them (an icon is always
    // given). Returns IDOK, IDCANCEL, IDYES or IDNO.
    virtual int MessageBox(const std::string& title, const std::string& prompt, UINT nType,
                           Window* owner) = 0;
    // A modal file dialog: the path chosen, or nothing when cancelled.
    virtual std::optional<std::string> PromptFileName(const FileDialogRequest& request) = 0;

    // Whether another copy of the program runs for this user (and has been asked to come to the
    // front): a start that opens a window then ends.
    virtual bool AnotherInstanceRuns() = 0;
};

// The window system the framework uses, or nullptr; the caller keeps it alive.
WindowSystem* TheWindowSystem();
void SetWindowSystem(WindowSystem* system);

} // namespace pibo::framework
