#include "platform/qt/qt_window_system.h"

#include <QApplication>
#include <QThread>

#include "platform/framework/win_app.h"
#include "platform/framework/wnd.h"
#include "platform/lock/child_lock.h"
#include "platform/lock/lock_start.h"
#include "platform/one_instance/single_instance.h"
#include "platform/qt/application.h"
#include "platform/qt/dialog_window.h"
#include "platform/qt/frame_window.h"
#include "platform/qt/paint_surface.h"
#include "platform/qt/standard_dialogs.h"
#include "platform/qt/view_window.h"

namespace pibo::qt {

namespace {

// A second start brings the running window to the front, unless the window is locked for a
// child: then a start from the desktop, however often mashed, changes nothing.
void RaiseMainWindow() {
    CWnd* pMain = AfxGetMainWnd();
    if (!pibo::lock::TheChildLock().Lets(pibo::lock::Passage::Raise) || !pMain)
        return;
    if (auto* window = dynamic_cast<WidgetWindow*>(pMain->GetSafeHwnd()))
        window->bringToFront();
}

} // namespace

bool QtWindowSystem::Start(const char* programName) {
    m_application.Make(programName);
    if (m_lockForChild)
        pibo::lock::StartChildLock();
    return true;
}

void QtWindowSystem::RunLoop() {
    QCoreApplication::exec();
}

void QtWindowSystem::QuitLoop(int nExitCode) {
    // Telling Qt when no loop runs would make the next modal loop end at once.
    if (QCoreApplication::instance() && QThread::currentThread()->loopLevel() > 0)
        QCoreApplication::exit(nExitCode);
}

Window* QtWindowSystem::CreateFrame(CWnd* pWnd, HINSTANCE hInstance, UINT nIDResource) {
    return new FrameWindow(pWnd, hInstance, nIDResource);
}

Window* QtWindowSystem::CreateView(CWnd* pWnd, Window* parent) {
    auto* view = new ViewWindow(pWnd, WidgetOf(parent));
    if (auto* frame = dynamic_cast<FrameWindow*>(parent))
        frame->setClient(view);
    return view;
}

Window* QtWindowSystem::CreateDialog(CWnd* pWnd, HINSTANCE hInstance, const DialogResource& tmpl,
                                     Window* owner) {
    return new DialogWindow(pWnd, hInstance, tmpl, WidgetOf(owner));
}

Window* QtWindowSystem::FocusWindow() const {
    return EnclosingWindow(QApplication::focusWidget());
}

std::unique_ptr<pibo::framework::DrawingSurface> QtWindowSystem::OpenScratchSurface() {
    return std::make_unique<PaintSurface>(0, 0);
}

int QtWindowSystem::MessageBox(const std::string& title, const std::string& prompt, UINT nType,
                               Window* owner) {
    return ShowMessageBox(title, prompt, nType, WidgetOf(owner));
}

std::optional<std::string>
QtWindowSystem::PromptFileName(const pibo::framework::FileDialogRequest& request) {
    return ShowFileDialog(request, WidgetOf(request.owner));
}

bool QtWindowSystem::AnotherInstanceRuns() {
    return m_oneInstance && !pibo::one_instance::ClaimOnlyInstance(
                                pibo::one_instance::RuntimeDirectory(), RaiseMainWindow);
}

} // namespace pibo::qt
