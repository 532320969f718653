// Recording seams for tests of what the framework asks of windows: a RecordingWindow is the window
// behind a framework object's HWND and logs, in order, every invalidation, every immediate update,
// every paint (a paint device context opened) and every message given the default processing,
// then hands the call on to the real window behind it, if any. A view without a window gets one
// with no real window behind it (a window of no size that shows nothing); a RecordingWindowSystem
// put over the real window system puts one in front of every window it makes.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

#include "platform/framework/message_map.h"
#include "platform/framework/window_host.h"
#include "platform/framework/window_system.h"

struct WindowEvent {
    enum class Kind { Invalidate, Update, Paint, Default };
    Kind kind;
    const CWnd* wnd;
    // Default: the message given the default processing
    UINT message = 0;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
};

class WindowRecorder {
public:
    const std::vector<WindowEvent>& events() const { return m_events; }
    std::size_t count(WindowEvent::Kind kind) const;
    void clear() { m_events.clear(); }
    void Record(const WindowEvent& event);

    // Called for each event as it is logged, for tests that interleave it with other seams.
    std::function<void(const WindowEvent&)> onEvent;

private:
    std::vector<WindowEvent> m_events;
};

class RecordingWindow final : public pibo::framework::Window {
public:
    // `real`: the window the calls go on to; nullptr for none.
    RecordingWindow(WindowRecorder& recorder, CWnd* owner, pibo::framework::Window* real = nullptr);

    pibo::framework::Window* real() const { return m_real; }

    CWnd* Owner() const override;
    void Release(bool bDeferred) override;
    SIZE ClientSize() const override;
    RECT WindowRect() const override;
    void Invalidate(const RECT& rect) override;
    void UpdateNow() override;
    void SetPos(int x, int y, int cx, int cy, UINT nFlags, bool bRaise) override;
    void SetText(const std::string& text) override;
    std::string Text() const override;
    void TakeFocus() override;
    BOOL Show(int nCmdShow) override;
    bool IsVisible() override;
    bool IsEnabled() const override;
    pibo::framework::Window* Parent() const override;
    pibo::framework::Window* TopLevel() const override;
    void DefaultProcessing(const MSG& msg) override;
    std::unique_ptr<pibo::framework::DrawingSurface> OpenSurface(bool bPaint) override;
    void SetScrollSizes(SIZE total, SIZE page, SIZE line) override;
    int RunModal() override;
    void EndModal(int nResult) override;
    void Activate() override;

private:
    WindowRecorder& m_recorder;
    CWnd* m_owner;
    pibo::framework::Window* m_real;
};

// The real window behind a window the recorder may stand in front of (the toolkit's functions
// want the real one).
pibo::framework::Window* RealWindow(HWND hWnd);

// While it lives it is the framework's window system: it hands everything on to the one it
// replaced, and the windows that one makes are seen through RecordingWindows.
class RecordingWindowSystem final : public pibo::framework::WindowSystem {
public:
    explicit RecordingWindowSystem(WindowRecorder& recorder);
    ~RecordingWindowSystem() override;
    RecordingWindowSystem(const RecordingWindowSystem&) = delete;
    RecordingWindowSystem& operator=(const RecordingWindowSystem&) = delete;

    bool Start(const char* programName) override;
    void RunLoop() override;
    void QuitLoop(int nExitCode) override;
    pibo::framework::Window* CreateFrame(CWnd* pWnd, HINSTANCE hInstance,
                                         UINT nIDResource) override;
    pibo::framework::Window* CreateView(CWnd* pWnd, pibo::framework::Window* parent) override;
    pibo::framework::Window* CreateDialog(CWnd* pWnd, HINSTANCE hInstance,
                                          const DialogResource& tmpl,
                                          pibo::framework::Window* owner) override;
    pibo::framework::Window* FocusWindow() const override;
    std::unique_ptr<pibo::framework::DrawingSurface> OpenScratchSurface() override;
    int MessageBox(const std::string& title, const std::string& prompt, UINT nType,
                   pibo::framework::Window* owner) override;
    std::optional<std::string>
    PromptFileName(const pibo::framework::FileDialogRequest& request) override;
    bool AnotherInstanceRuns() override;

private:
    pibo::framework::Window* Wrap(CWnd* pWnd, pibo::framework::Window* real);

    WindowRecorder& m_recorder;
    pibo::framework::WindowSystem* m_real;
    // Kept until the system goes: the framework may still call a window after it has let go.
    std::vector<std::unique_ptr<RecordingWindow>> m_windows;
};
