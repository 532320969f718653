#include "platform/framework/dialog.h"

#include "platform/framework/win_app.h"
#include "platform/framework/window_system.h"

IMPLEMENT_DYNAMIC(CDialog, CWnd)

BEGIN_MESSAGE_MAP(CDialog, CWnd)
ON_COMMAND(IDOK, OnOK)
ON_COMMAND(IDCANCEL, OnCancel)
END_MESSAGE_MAP()

namespace {

const DialogResource* FindDialog(HINSTANCE hInstance, UINT nID) {
    if (!hInstance)
        return nullptr;
    for (std::size_t i = 0; i < hInstance->dialogCount; ++i) {
        if (hInstance->dialogs[i].id == nID)
            return &hInstance->dialogs[i];
    }
    return nullptr;
}

} // namespace

CDialog::CDialog(UINT nIDTemplate, CWnd* pParentWnd)
    : m_nIDTemplate(nIDTemplate), m_pParentWnd(pParentWnd) {}

CDialog::~CDialog() {
    DestroyWindow();
}

int CDialog::DoModal() {
    HINSTANCE hInstance = AfxGetResourceHandle();
    const DialogResource* pTemplate = FindDialog(hInstance, m_nIDTemplate);
    pibo::framework::WindowSystem* system = pibo::framework::TheWindowSystem();
    if (!pTemplate || !system)
        return -1;

    CWnd* pOwner = m_pParentWnd ? m_pParentWnd->GetTopLevelParent() : AfxGetMainWnd();
    HWND hWndOwner = nullptr;
    if (pOwner && pOwner->m_hWnd && pOwner->IsWindowVisible())
        hWndOwner = pOwner->m_hWnd;

    pibo::framework::Window* window = system->CreateDialog(this, hInstance, *pTemplate, hWndOwner);
    CREATESTRUCT cs{nullptr, pTemplate->style, 0, pTemplate->caption, nullptr};
    if (!AttachNewWindow(window, cs))
        return -1;
    OnInitDialog();

    // The modal loop: the owner and every other window take no input until it ends.
    const int nResult = window->RunModal();

    DestroyWindow();
    // The owner becomes the active window again; a frame passes the focus on to its view.
    if (hWndOwner && pOwner->m_hWnd && pOwner->IsWindowVisible())
        pOwner->m_hWnd->Activate();
    return nResult;
}

void CDialog::EndDialog(int nResult) {
    if (m_hWnd)
        m_hWnd->EndModal(nResult);
}

BOOL CDialog::OnInitDialog() {
    return TRUE;
}

void CDialog::OnOK() {
    EndDialog(IDOK);
}

void CDialog::OnCancel() {
    EndDialog(IDCANCEL);
}
