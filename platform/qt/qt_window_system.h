// The framework's window system on Qt: it makes the Qt application, the frame, view and dialog
// widgets, runs Qt's event loop and shows Qt's standard dialogs.
#pragma once

#include "platform/framework/window_system.h"

namespace pibo::qt {

using pibo::framework::Window;

class Application;

class QtWindowSystem : public pibo::framework::WindowSystem {
public:
    explicit QtWindowSystem(Application& application) : m_application(application) {}

    bool Start(const char* programName) override;
    void RunLoop() override;
    void QuitLoop(int nExitCode) override;
    Window* CreateFrame(CWnd* pWnd, HINSTANCE hInstance, UINT nIDResource) override;
    Window* CreateView(CWnd* pWnd, Window* parent) override;
    Window* CreateDialog(CWnd* pWnd, HINSTANCE hInstance, const DialogResource& tmpl,
                         Window* owner) override;
    Window* FocusWindow() const override;
    std::unique_ptr<pibo::framework::DrawingSurface> OpenScratchSurface() override;
    int MessageBox(const std::string& title, const std::string& prompt, UINT nType,
                   Window* owner) override;
    std::optional<std::string>
    PromptFileName(const pibo::framework::FileDialogRequest& request) override;
    bool AnotherInstanceRuns() override;

    // A start that opens a window first makes sure no other copy of this user's runs; only the
    // program's own start asks for this, not an application object made by a test.
    void KeepOneInstance() { m_oneInstance = true; }
    // The start locks the program for a small child once the application is made (--lock).
    void LockForChild() { m_lockForChild = true; }

private:
    Application& m_application;
    bool m_oneInstance = false;
    bool m_lockForChild = false;
};

} // namespace pibo::qt
