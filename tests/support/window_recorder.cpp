#include "tests/support/window_recorder.h"

#include <algorithm>
#include <utility>

std::size_t WindowRecorder::count(WindowEvent::Kind kind) const {
    return static_cast<std::size_t>(std::count_if(
        m_events.begin(), m_events.end(), [kind](const WindowEvent& e) { return e.kind == kind; }));
}

void WindowRecorder::Record(const WindowEvent& event) {
    m_events.push_back(event);
    if (onEvent)
        onEvent(event);
}

RecordingWindow::RecordingWindow(WindowRecorder& recorder, CWnd* owner,
                                 pibo::framework::Window* real)
    : m_recorder(recorder), m_owner(owner), m_real(real) {}

CWnd* RecordingWindow::Owner() const {
    return m_real ? m_real->Owner() : m_owner;
}

void RecordingWindow::Release(bool bDeferred) {
    m_owner = nullptr;
    if (m_real)
        std::exchange(m_real, nullptr)->Release(bDeferred);
}

SIZE RecordingWindow::ClientSize() const {
    return m_real ? m_real->ClientSize() : SIZE{0, 0};
}

RECT RecordingWindow::WindowRect() const {
    return m_real ? m_real->WindowRect() : RECT{0, 0, 0, 0};
}

void RecordingWindow::Invalidate(const RECT& rect) {
    m_recorder.Record({WindowEvent::Kind::Invalidate, m_owner});
    if (m_real)
        m_real->Invalidate(rect);
}

void RecordingWindow::UpdateNow() {
    m_recorder.Record({WindowEvent::Kind::Update, m_owner});
    if (m_real)
        m_real->UpdateNow();
}

void RecordingWindow::SetPos(int x, int y, int cx, int cy, UINT nFlags, bool bRaise) {
    if (m_real)
        m_real->SetPos(x, y, cx, cy, nFlags, bRaise);
}

void RecordingWindow::SetText(const std::string& text) {
    if (m_real)
        m_real->SetText(text);
}

std::string RecordingWindow::Text() const {
    return m_real ? m_real->Text() : std::string();
}

void RecordingWindow::TakeFocus() {
    if (m_real)
        m_real->TakeFocus();
}

BOOL RecordingWindow::Show(int nCmdShow) {
    return m_real ? m_real->Show(nCmdShow) : FALSE;
}

bool RecordingWindow::IsVisible() {
    return m_real && m_real->IsVisible();
}

bool RecordingWindow::IsEnabled() const {
    return m_real && m_real->IsEnabled();
}

pibo::framework::Window* RecordingWindow::Parent() const {
    return m_real ? m_real->Parent() : nullptr;
}

pibo::framework::Window* RecordingWindow::TopLevel() const {
    return m_real ? m_real->TopLevel() : nullptr;
}

void RecordingWindow::DefaultProcessing(const MSG& msg) {
    m_recorder.Record({WindowEvent::Kind::Default, m_owner, msg.message, msg.wParam, msg.lParam});
    if (m_real)
        m_real->DefaultProcessing(msg);
}

std::unique_ptr<pibo::framework::DrawingSurface> RecordingWindow::OpenSurface(bool bPaint) {
    // Only WM_PAINT opens a paint device context.
    if (bPaint)
        m_recorder.Record({WindowEvent::Kind::Paint, m_owner});
    if (m_real)
        return m_real->OpenSurface(bPaint);
    pibo::framework::WindowSystem* system = pibo::framework::TheWindowSystem();
    return system ? system->OpenScratchSurface() : nullptr;
}

void RecordingWindow::SetScrollSizes(SIZE total, SIZE page, SIZE line) {
    if (m_real)
        m_real->SetScrollSizes(total, page, line);
}

int RecordingWindow::RunModal() {
    return m_real ? m_real->RunModal() : -1;
}

void RecordingWindow::EndModal(int nResult) {
    if (m_real)
        m_real->EndModal(nResult);
}

void RecordingWindow::Activate() {
    if (m_real)
        m_real->Activate();
}

pibo::framework::Window* RealWindow(HWND hWnd) {
    auto* recording = dynamic_cast<RecordingWindow*>(hWnd);
    return recording ? recording->real() : hWnd;
}

RecordingWindowSystem::RecordingWindowSystem(WindowRecorder& recorder)
    : m_recorder(recorder), m_real(pibo::framework::TheWindowSystem()) {
    pibo::framework::SetWindowSystem(this);
}

RecordingWindowSystem::~RecordingWindowSystem() {
    pibo::framework::SetWindowSystem(m_real);
}

pibo::framework::Window* RecordingWindowSystem::Wrap(CWnd* pWnd, pibo::framework::Window* real) {
    if (!real)
        return nullptr;
    m_windows.push_back(std::make_unique<RecordingWindow>(m_recorder, pWnd, real));
    return m_windows.back().get();
}

bool RecordingWindowSystem::Start(const char* programName) {
    return m_real && m_real->Start(programName);
}

void RecordingWindowSystem::RunLoop() {
    if (m_real)
        m_real->RunLoop();
}

void RecordingWindowSystem::QuitLoop(int nExitCode) {
    if (m_real)
        m_real->QuitLoop(nExitCode);
}

pibo::framework::Window* RecordingWindowSystem::CreateFrame(CWnd* pWnd, HINSTANCE hInstance,
                                                            UINT nIDResource) {
    return m_real ? Wrap(pWnd, m_real->CreateFrame(pWnd, hInstance, nIDResource)) : nullptr;
}

pibo::framework::Window* RecordingWindowSystem::CreateView(CWnd* pWnd,
                                                           pibo::framework::Window* parent) {
    return m_real ? Wrap(pWnd, m_real->CreateView(pWnd, RealWindow(parent))) : nullptr;
}

pibo::framework::Window* RecordingWindowSystem::CreateDialog(CWnd* pWnd, HINSTANCE hInstance,
                                                             const DialogResource& tmpl,
                                                             pibo::framework::Window* owner) {
    return m_real ? Wrap(pWnd, m_real->CreateDialog(pWnd, hInstance, tmpl, RealWindow(owner)))
                  : nullptr;
}

pibo::framework::Window* RecordingWindowSystem::FocusWindow() const {
    return m_real ? m_real->FocusWindow() : nullptr;
}

std::unique_ptr<pibo::framework::DrawingSurface> RecordingWindowSystem::OpenScratchSurface() {
    return m_real ? m_real->OpenScratchSurface() : nullptr;
}

int RecordingWindowSystem::MessageBox(const std::string& title, const std::string& prompt,
                                      UINT nType, pibo::framework::Window* owner) {
    return m_real ? m_real->MessageBox(title, prompt, nType, RealWindow(owner)) : IDCANCEL;
}

std::optional<std::string>
RecordingWindowSystem::PromptFileName(const pibo::framework::FileDialogRequest& request) {
    if (!m_real)
        return std::nullopt;
    pibo::framework::FileDialogRequest real = request;
    real.owner = RealWindow(request.owner);
    return m_real->PromptFileName(real);
}

bool RecordingWindowSystem::AnotherInstanceRuns() {
    return m_real && m_real->AnotherInstanceRuns();
}
