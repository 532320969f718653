#include "platform/framework/file_dialog.h"

#include "platform/framework/afxres.h"
#include "platform/framework/win_app.h"
#include "platform/framework/window_system.h"
#include "platform/framework/wnd.h"

CFileDialog::CFileDialog(BOOL bOpenFileDialog, LPCSTR lpszFileName, CWnd* pParentWnd)
    : m_bOpenFileDialog(bOpenFileDialog), m_strFileName(lpszFileName), m_pParentWnd(pParentWnd) {}

int CFileDialog::DoModal() {
    pibo::framework::WindowSystem* system = pibo::framework::TheWindowSystem();
    if (!system)
        return IDCANCEL;
    HWND hWndOwner = nullptr;
    if (m_pParentWnd && m_pParentWnd->m_hWnd && m_pParentWnd->IsWindowVisible())
        hWndOwner = m_pParentWnd->m_hWnd;
    const std::optional<std::string> path = system->PromptFileName(
        {m_bOpenFileDialog != FALSE, m_strTitle.str(), m_strFileName.str(), hWndOwner,
         AfxLoadString(AFX_IDS_ALLFILTER, "All Files (*.*)").str()});
    if (!path)
        return IDCANCEL;
    m_strPathName = CString(*path);
    return IDOK;
}
