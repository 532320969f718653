#include "platform/framework/wnd.h"

#include <algorithm>
#include <utility>

#include "platform/framework/cmd_ui.h"
#include "platform/framework/frame_wnd.h"
#include "platform/framework/paint_dc.h"
#include "platform/framework/win_app.h"
#include "platform/framework/window_host.h"
#include "platform/framework/window_system.h"

namespace {

// The message being dispatched, for Default(); dispatch nests (a handler may send messages).
const MSG* g_pCurrentMsg = nullptr;

LRESULT CallWndProc(CWnd* pWnd, const MSG& msg) {
    const MSG* pSaved = g_pCurrentMsg;
    g_pCurrentMsg = &msg;
    LRESULT lResult = pWnd->WindowProc(msg.message, msg.wParam, msg.lParam);
    g_pCurrentMsg = pSaved;
    return lResult;
}

bool IsRealWindow(HWND hWnd) {
    return hWnd && hWnd != HWND_TOPMOST;
}

} // namespace

IMPLEMENT_DYNAMIC(CWnd, CCmdTarget)

BEGIN_MESSAGE_MAP(CWnd, CCmdTarget)
END_MESSAGE_MAP()

const CWnd CWnd::wndTopMost(HWND_TOPMOST);

CWnd::~CWnd() {
    if (!IsRealWindow(m_hWnd))
        return;
    std::exchange(m_hWnd, nullptr)->Release(g_pCurrentMsg != nullptr);
}

CWnd* CWnd::FromHandle(HWND hWnd) {
    return IsRealWindow(hWnd) ? hWnd->Owner() : nullptr;
}

void CWnd::GetClientRect(LPRECT lpRect) const {
    *lpRect = RECT{0, 0, 0, 0};
    if (!IsRealWindow(m_hWnd))
        return;
    const SIZE size = m_hWnd->ClientSize();
    lpRect->right = size.cx;
    lpRect->bottom = size.cy;
}

void CWnd::GetWindowRect(LPRECT lpRect) const {
    *lpRect = IsRealWindow(m_hWnd) ? m_hWnd->WindowRect() : RECT{0, 0, 0, 0};
}

void CWnd::InvalidateRect(LPCRECT lpRect, BOOL /*bErase*/) {
    if (!IsRealWindow(m_hWnd))
        return;
    const SIZE size = m_hWnd->ClientSize();
    RECT r = lpRect ? *lpRect : RECT{0, 0, size.cx, size.cy};
    r.left = std::max(r.left, LONG{0});
    r.top = std::max(r.top, LONG{0});
    r.right = std::min(r.right, size.cx);
    r.bottom = std::min(r.bottom, size.cy);
    m_hWnd->Invalidate(r);
}

void CWnd::UpdateWindow() {
    if (IsRealWindow(m_hWnd))
        m_hWnd->UpdateNow();
}

BOOL CWnd::RedrawWindow(LPCRECT lpRectUpdate, void*, UINT flags) {
    if (flags & RDW_INVALIDATE)
        InvalidateRect(lpRectUpdate, (flags & RDW_ERASE) ? TRUE : FALSE);
    if (flags & RDW_UPDATENOW)
        UpdateWindow();
    return TRUE;
}

BOOL CWnd::SetWindowPos(const CWnd* pWndInsertAfter, int x, int y, int cx, int cy, UINT nFlags) {
    if (!IsRealWindow(m_hWnd))
        return FALSE;
    // Any insert-after position the program uses puts the window on top of its siblings.
    m_hWnd->SetPos(x, y, cx, cy, nFlags, !(nFlags & SWP_NOZORDER) && pWndInsertAfter);
    return TRUE;
}

CDC* CWnd::GetDC() {
    return new CClientDC(this);
}

int CWnd::ReleaseDC(CDC* pDC) {
    delete pDC;
    return 1;
}

void CWnd::SetWindowText(LPCSTR lpszString) {
    if (IsRealWindow(m_hWnd))
        m_hWnd->SetText(lpszString ? lpszString : "");
}

CString CWnd::GetWindowText() const {
    if (!IsRealWindow(m_hWnd))
        return CString();
    return CString(m_hWnd->Text());
}

CWnd* CWnd::SetFocus() {
    CWnd* pOld = GetFocus();
    if (IsRealWindow(m_hWnd))
        m_hWnd->TakeFocus();
    return pOld;
}

CWnd* CWnd::GetFocus() {
    pibo::framework::WindowSystem* system = pibo::framework::TheWindowSystem();
    pibo::framework::Window* window = system ? system->FocusWindow() : nullptr;
    return window ? window->Owner() : nullptr;
}

BOOL CWnd::ShowWindow(int nCmdShow) {
    return IsRealWindow(m_hWnd) ? m_hWnd->Show(nCmdShow) : FALSE;
}

BOOL CWnd::IsWindowVisible() const {
    return IsRealWindow(m_hWnd) && m_hWnd->IsVisible() ? TRUE : FALSE;
}

BOOL CWnd::IsWindowEnabled() const {
    return IsRealWindow(m_hWnd) && m_hWnd->IsEnabled() ? TRUE : FALSE;
}

CWnd* CWnd::GetParent() const {
    if (!IsRealWindow(m_hWnd))
        return nullptr;
    pibo::framework::Window* parent = m_hWnd->Parent();
    return parent ? parent->Owner() : nullptr;
}

CFrameWnd* CWnd::GetParentFrame() const {
    for (CWnd* p = GetParent(); p; p = p->GetParent()) {
        if (p->IsKindOf(RUNTIME_CLASS(CFrameWnd)))
            return static_cast<CFrameWnd*>(p);
    }
    return nullptr;
}

CWnd* CWnd::GetTopLevelParent() const {
    if (!IsRealWindow(m_hWnd))
        return nullptr;
    pibo::framework::Window* top = m_hWnd->TopLevel();
    return top ? top->Owner() : nullptr;
}

BOOL CWnd::DestroyWindow() {
    if (!IsRealWindow(m_hWnd))
        return FALSE;
    // The window may be handling the event that led here: it then goes once the event is done.
    m_hWnd->Release(g_pCurrentMsg != nullptr);
    OnWindowDestroyed();
    return TRUE;
}

void CWnd::OnWindowDestroyed() {
    m_hWnd = nullptr;
    CWinApp* pApp = AfxGetApp();
    if (pApp && pApp->m_pMainWnd == this) {
        pApp->m_pMainWnd = nullptr;
        AfxPostQuitMessage(0);
    }
    PostNcDestroy();
}

LRESULT CWnd::SendMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    MSG msg{m_hWnd, message, wParam, lParam};
    return CallWndProc(this, msg);
}

BOOL CWnd::PreTranslateMessage(MSG*) {
    return FALSE;
}

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    LRESULT lResult = 0;
    if (!OnWndMsg(message, wParam, lParam, &lResult))
        lResult = DefWindowProc(message, wParam, lParam);
    return lResult;
}

BOOL CWnd::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    if (message == WM_COMMAND) {
        if (!OnCommand(wParam, lParam))
            return FALSE;
        *pResult = 1;
        return TRUE;
    }
    const AFX_MSGMAP_ENTRY* e = FindMessageEntry(GetMessageMap(), message, 0, 0);
    if (!e)
        return FALSE;
    *pResult = e->pfn(this, wParam, lParam);
    return TRUE;
}

LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    // A message the platform made from an event goes back to the toolkit's own handling of it.
    if (IsRealWindow(m_hWnd)) {
        const MSG* cur = g_pCurrentMsg;
        const bool bCurrent = cur && cur->bFromPlatform && cur->hwnd == m_hWnd &&
                              cur->message == message && cur->wParam == wParam &&
                              cur->lParam == lParam;
        m_hWnd->DefaultProcessing(bCurrent ? *cur : MSG{m_hWnd, message, wParam, lParam});
    }

    // What the platform does itself with the messages the program relies on.
    switch (message) {
    case WM_SYSKEYDOWN:
        // Alt+F4 asks the top-level window to close.
        if (wParam == VK_F4 && (HIWORD(static_cast<std::uintptr_t>(lParam)) & KF_ALTDOWN)) {
            if (CWnd* pTop = GetTopLevelParent())
                pTop->SendMessage(WM_SYSCOMMAND, SC_CLOSE, 0);
        }
        break;
    case WM_SYSCOMMAND:
        if ((wParam & 0xFFF0) == SC_CLOSE)
            SendMessage(WM_CLOSE);
        break;
    case WM_CLOSE:
        DestroyWindow();
        break;
    default:
        break;
    }
    return 0;
}

LRESULT CWnd::Default() {
    const MSG* cur = g_pCurrentMsg;
    if (!cur)
        return 0;
    return DefWindowProc(cur->message, cur->wParam, cur->lParam);
}

BOOL CWnd::OnCommand(WPARAM wParam, LPARAM lParam) {
    const UINT nID = LOWORD(wParam);
    if (nID == 0 || lParam != 0)
        return FALSE;
    // A command that has become disabled since its menu or accelerator was shown is dropped.
    CCmdUI state;
    state.m_nID = nID;
    OnCmdMsg(nID, static_cast<int>(CN_UPDATE_COMMAND_UI), &state, nullptr);
    if (!state.m_bEnabled)
        return TRUE;
    return OnCmdMsg(nID, static_cast<int>(CN_COMMAND), nullptr, nullptr);
}

BOOL CWnd::PreCreateWindow(CREATESTRUCT&) {
    return TRUE;
}

BOOL CWnd::DispatchFromPlatform(CWnd* pWnd, UINT message, WPARAM wParam, LPARAM lParam,
                                BYTE fModifiers, LRESULT* pResult, char32_t chKeyLetter) {
    if (!pWnd)
        return FALSE;
    MSG msg{pWnd->m_hWnd, message, wParam, lParam, fModifiers, true, chKeyLetter};
    if (message >= WM_KEYFIRST && message <= WM_KEYLAST) {
        for (CWnd* p = pWnd; p; p = p->GetParent()) {
            if (p->PreTranslateMessage(&msg))
                return FALSE;
        }
    }
    LRESULT lResult = CallWndProc(pWnd, msg);
    if (pResult)
        *pResult = lResult;
    return TRUE;
}

const MSG* CWnd::GetCurrentMessage() {
    return g_pCurrentMsg;
}

BOOL CWnd::AttachNewWindow(HWND hWnd, CREATESTRUCT& cs) {
    m_hWnd = hWnd;
    if (SendMessage(WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs)) == -1) {
        DestroyWindow();
        return FALSE;
    }
    return TRUE;
}

int CWnd::OnCreate(LPCREATESTRUCT) {
    return static_cast<int>(Default());
}

void CWnd::OnPaint() {
    Default();
}

void CWnd::OnClose() {
    Default();
}
