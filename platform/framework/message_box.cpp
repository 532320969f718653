#include "platform/framework/win_app.h"
#include "platform/framework/window_system.h"
#include "platform/framework/wnd.h"

int CWinApp::DoMessageBox(LPCSTR lpszPrompt, UINT nType, UINT) {
    pibo::framework::WindowSystem* system = pibo::framework::TheWindowSystem();
    if (!system)
        return IDCANCEL;
    // Without an icon of its own, a question box gets the question mark, any other the warning.
    if ((nType & MB_ICONMASK) == 0) {
        const UINT buttons = nType & MB_TYPEMASK;
        nType |= (buttons == MB_YESNO || buttons == MB_YESNOCANCEL) ? MB_ICONQUESTION
                                                                    : MB_ICONEXCLAMATION;
    }
    HWND hWndOwner = nullptr;
    if (m_pMainWnd && m_pMainWnd->m_hWnd && m_pMainWnd->IsWindowVisible())
        hWndOwner = m_pMainWnd->m_hWnd;
    return system->MessageBox(m_pszAppName ? m_pszAppName : "", lpszPrompt ? lpszPrompt : "", nType,
                              hWndOwner);
}

int AfxMessageBox(LPCSTR lpszText, UINT nType, UINT nIDHelp) {
    if (CWinApp* pApp = AfxGetApp())
        return pApp->DoMessageBox(lpszText, nType, nIDHelp);
    CWinApp app;
    return app.DoMessageBox(lpszText, nType, nIDHelp);
}

int AfxMessageBox(UINT nIDPrompt, UINT nType, UINT nIDHelp) {
    CString strPrompt;
    strPrompt.LoadString(nIDPrompt);
    return AfxMessageBox(strPrompt, nType, nIDHelp == UINT(-1) ? nIDPrompt : nIDHelp);
}
