#include "platform/framework/paint_dc.h"

#include "platform/framework/window_host.h"
#include "platform/framework/window_system.h"
#include "platform/framework/wnd.h"

IMPLEMENT_DYNAMIC(CPaintDC, CDC)
IMPLEMENT_DYNAMIC(CClientDC, CDC)

namespace {

std::unique_ptr<pibo::framework::DrawingSurface> SurfaceFor(CWnd* pWnd, bool bPaint) {
    if (HWND hWnd = pWnd ? pWnd->m_hWnd : nullptr)
        return hWnd->OpenSurface(bPaint);
    pibo::framework::WindowSystem* system = pibo::framework::TheWindowSystem();
    return system ? system->OpenScratchSurface() : nullptr;
}

HDC TakeHdc(const std::unique_ptr<pibo::framework::DrawingSurface>& surface) {
    return surface ? surface->TakeHdc() : nullptr;
}

} // namespace

CPaintDC::CPaintDC(CWnd* pWnd) : m_surface(SurfaceFor(pWnd, true)) {
    Attach(TakeHdc(m_surface));
}

// The device context goes first, then the surface it painted on.
CPaintDC::~CPaintDC() {
    DeleteDC();
    m_surface.reset();
}

CClientDC::CClientDC(CWnd* pWnd) : m_surface(SurfaceFor(pWnd, false)) {
    Attach(TakeHdc(m_surface));
}

CClientDC::~CClientDC() {
    DeleteDC();
    m_surface.reset();
}
