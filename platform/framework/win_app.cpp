#include "platform/framework/win_app.h"

#include <filesystem>
#include <string>

#include "platform/framework/afxres.h"
#include "platform/framework/command_line.h"
#include "platform/framework/doc_template.h"
#include "platform/framework/file_dialog.h"
#include "platform/framework/window_system.h"
#include "platform/framework/wnd.h"
#include "platform/settings/profile_store.h"
#include "platform/sound/sound_service.h"
#include "platform/win/resource_module.h"

IMPLEMENT_DYNAMIC(CWinApp, CCmdTarget)

BEGIN_MESSAGE_MAP(CWinApp, CCmdTarget)
ON_COMMAND(ID_APP_EXIT, OnAppExit)
END_MESSAGE_MAP()

namespace {

// What the framework keeps for the process. The application object registers itself here when it
// is made, before main, so this cannot belong to anything main makes.
struct AppState {
    CWinApp* pApp = nullptr;
    HINSTANCE hInstance = nullptr;  // the module resources are taken from
    std::vector<CString> arguments; // the process's, after the program's name
    bool bQuitPosted = false;       // AfxPostQuitMessage came, maybe before the loop ran
    int nQuitCode = 0;
};

AppState& State() {
    static AppState state;
    return state;
}

// Another copy runs and has been asked to come to the front: this start ends.
bool AnotherInstanceRuns() {
    pibo::framework::WindowSystem* system = pibo::framework::TheWindowSystem();
    return system && system->AnotherInstanceRuns();
}

constexpr const char* kUnregisterDone =
    "System registry entries have been removed and the INI file (if any) was deleted.";
constexpr const char* kUnregisterFailed =
    "Not all of the system registry entries (or INI file) were removed.";

} // namespace

CWinApp::CWinApp(LPCSTR lpszAppName) : m_pszAppName(lpszAppName), m_pPreviousApp(State().pApp) {
    State().pApp = this;
}

CWinApp::~CWinApp() {
    CloseAllDocuments();
    if (State().pApp == this)
        State().pApp = m_pPreviousApp;
}

BOOL CWinApp::InitInstance() {
    return TRUE;
}

int CWinApp::Run() {
    pibo::framework::WindowSystem* system = pibo::framework::TheWindowSystem();
    if (!State().bQuitPosted && system)
        system->RunLoop();
    return ExitInstance();
}

int CWinApp::ExitInstance() {
    // After an unregistration the store keeps nothing of the program's.
    if (!m_pCmdInfo || m_pCmdInfo->m_nShellCommand != CCommandLineInfo::AppUnregister)
        SaveStdProfileSettings();
    return State().nQuitCode;
}

void CWinApp::SetRegistryKey(LPCSTR lpszRegistryKey) {
    m_pszRegistryKey = lpszRegistryKey;
    m_pszProfileName = m_pszAppName;
}

void CWinApp::LoadStdProfileSettings(UINT) {
    // No recent-file list exists in this framework.
    m_nNumPreviewPages = GetProfileInt("Settings", "PreviewPages", 0);
}

void CWinApp::SaveStdProfileSettings() {
    if (m_nNumPreviewPages != 0)
        WriteProfileInt("Settings", "PreviewPages", static_cast<int>(m_nNumPreviewPages));
}

pibo::settings::ProfileStore& CWinApp::ProfileStore() {
    if (!m_pProfileStore)
        m_pProfileStore = std::make_unique<pibo::settings::ProfileStore>(
            pibo::settings::ProfileStore::DefaultRoot());
    return *m_pProfileStore;
}

void CWinApp::SetProfileStore(std::unique_ptr<pibo::settings::ProfileStore> store) {
    m_pProfileStore = std::move(store);
}

UINT CWinApp::GetProfileInt(LPCSTR lpszSection, LPCSTR lpszEntry, int nDefault) {
    if (!m_pszRegistryKey || !m_pszProfileName)
        return static_cast<UINT>(nDefault);
    return ProfileStore().GetProfileInt(m_pszRegistryKey, m_pszProfileName, lpszSection, lpszEntry,
                                        static_cast<UINT>(nDefault));
}

BOOL CWinApp::WriteProfileInt(LPCSTR lpszSection, LPCSTR lpszEntry, int nValue) {
    if (!m_pszRegistryKey || !m_pszProfileName)
        return FALSE;
    return ProfileStore().WriteProfileInt(m_pszRegistryKey, m_pszProfileName, lpszSection,
                                          lpszEntry, static_cast<UINT>(nValue));
}

BOOL CWinApp::Unregister() {
    // This platform has no shell entries for the document type; only the settings go.
    if (!m_pszRegistryKey || !m_pszProfileName)
        return TRUE;
    return ProfileStore().DeleteAppKey(m_pszRegistryKey, m_pszProfileName);
}

void CWinApp::AddDocTemplate(CDocTemplate* pTemplate) {
    m_templateList.push_back(pTemplate);
}

CDocument* CWinApp::OpenDocumentFile(LPCSTR lpszFileName) {
    if (m_templateList.empty())
        return nullptr;
    // The document and its messages name the file by its full path.
    std::string strPath = lpszFileName ? lpszFileName : "";
    if (!strPath.empty()) {
        std::error_code ec;
        std::filesystem::path full = std::filesystem::absolute(strPath, ec);
        if (!ec)
            strPath = full.lexically_normal().string();
    }
    return m_templateList.front()->OpenDocumentFile(strPath.c_str());
}

void CWinApp::ParseCommandLine(CCommandLineInfo& rCmdInfo) {
    ParseCommandLineArguments(rCmdInfo, State().arguments);
}

BOOL CWinApp::ProcessShellCommand(CCommandLineInfo& rCmdInfo) {
    // The two starts that open a window: another copy of this user's has been raised instead.
    const bool opensWindow = rCmdInfo.m_nShellCommand == CCommandLineInfo::FileNew ||
                             rCmdInfo.m_nShellCommand == CCommandLineInfo::FileOpen;
    if (opensWindow && AnotherInstanceRuns())
        return FALSE;
    BOOL bResult = TRUE;
    switch (rCmdInfo.m_nShellCommand) {
    case CCommandLineInfo::FileNew:
        // A window will come: the sound service gets ready meanwhile.
        pibo::sound::StartSoundService();
        if (!OnCmdMsg(ID_FILE_NEW, static_cast<int>(CN_COMMAND), nullptr, nullptr))
            OnFileNew();
        if (!m_pMainWnd)
            bResult = FALSE;
        break;

    case CCommandLineInfo::FileOpen:
        pibo::sound::StartSoundService();
        if (!OpenDocumentFile(rCmdInfo.m_strFileName))
            bResult = FALSE;
        break;

    case CCommandLineInfo::FilePrintTo:
    case CCommandLineInfo::FilePrint:
        m_nCmdShow = SW_HIDE;
        OpenDocumentFile(rCmdInfo.m_strFileName);
        // Nothing handles the print command. Without the file there is no window to send it to.
        if (m_pMainWnd) {
            m_pCmdInfo = &rCmdInfo;
            m_pMainWnd->SendMessage(WM_COMMAND, ID_FILE_PRINT, 0);
            m_pCmdInfo = nullptr;
        }
        bResult = FALSE;
        break;

    case CCommandLineInfo::FileDDE:
        // No DDE conversation can follow here, so there is nothing to wait for and no window to
        // show: the start ends.
        m_nCmdShow = SW_HIDE;
        bResult = FALSE;
        break;

    case CCommandLineInfo::AppUnregister: {
        const BOOL bUnregistered = Unregister();
        if (!rCmdInfo.m_bRunEmbedded)
            AfxMessageBox(AfxLoadString(bUnregistered ? AFX_IDS_UNREG_DONE : AFX_IDS_UNREG_FAILURE,
                                        bUnregistered ? kUnregisterDone : kUnregisterFailed));
        bResult = FALSE;
        // Remembered, so that the way out does not write the settings back.
        if (!m_pCmdInfo) {
            m_pOwnCmdInfo = std::make_unique<CCommandLineInfo>();
            m_pOwnCmdInfo->m_nShellCommand = CCommandLineInfo::AppUnregister;
            m_pCmdInfo = m_pOwnCmdInfo.get();
        }
        break;
    }
    default:
        break;
    }
    return bResult;
}

void CWinApp::OnFileNew() {
    if (!m_templateList.empty())
        m_templateList.front()->OpenDocumentFile(nullptr);
}

void CWinApp::OnFileOpen() {
    CString newName;
    if (!DoPromptFileName(newName, AFX_IDS_OPENFILE, TRUE, nullptr))
        return; // cancelled
    OpenDocumentFile(newName);
}

void CWinApp::OnAppExit() {
    if (m_pMainWnd)
        m_pMainWnd->SendMessage(WM_CLOSE);
}

BOOL CWinApp::DoPromptFileName(CString& fileName, UINT nIDSTitle, BOOL bOpenFileDialog,
                               CDocTemplate*) {
    CFileDialog dlgFile(bOpenFileDialog, fileName, m_pMainWnd);
    dlgFile.m_strTitle.LoadString(nIDSTitle);
    if (dlgFile.DoModal() != IDOK)
        return FALSE;
    fileName = dlgFile.GetPathName();
    return TRUE;
}

void CWinApp::CloseAllDocuments() {
    for (CDocTemplate* pTemplate : m_templateList)
        pTemplate->CloseAllDocuments();
    if (m_pMainWnd)
        m_pMainWnd->DestroyWindow();
    for (CDocTemplate* pTemplate : m_templateList)
        delete pTemplate;
    m_templateList.clear();
}

CWinApp* AfxGetApp() {
    return State().pApp;
}

CWnd* AfxGetMainWnd() {
    CWinApp* pApp = State().pApp;
    return pApp ? pApp->m_pMainWnd : nullptr;
}

HINSTANCE AfxGetInstanceHandle() {
    return State().hInstance;
}

HINSTANCE AfxGetResourceHandle() {
    return State().hInstance;
}

void AfxSetResourceHandle(HINSTANCE hInstResource) {
    State().hInstance = hInstResource;
}

CString AfxLoadString(UINT nID, LPCSTR lpszDefault) {
    CString str;
    if (!str.LoadString(nID))
        str = lpszDefault;
    return str;
}

void AfxFormatString2(CString& rString, UINT nIDS, LPCSTR lpszDefault, LPCSTR lpsz1, LPCSTR lpsz2) {
    const std::string format = AfxLoadString(nIDS, lpszDefault).str();
    std::string text;
    for (std::size_t i = 0; i < format.size(); ++i) {
        if (format[i] == '%' && i + 1 < format.size() &&
            (format[i + 1] == '1' || format[i + 1] == '2')) {
            const LPCSTR arg = format[i + 1] == '1' ? lpsz1 : lpsz2;
            text += arg ? arg : "";
            ++i;
        } else {
            text += format[i];
        }
    }
    rString = CString(text);
}

void AfxEnableControlContainer() {
    // Dialogs here hold no embedded controls; there is nothing to enable.
}

void AfxPostQuitMessage(int nExitCode) {
    State().bQuitPosted = true;
    State().nQuitCode = nExitCode;
    // Only a running loop is told; before the loop runs, Run() sees the flag.
    if (pibo::framework::WindowSystem* system = pibo::framework::TheWindowSystem())
        system->QuitLoop(nExitCode);
}

BOOL AfxWinInit(HINSTANCE hInstance, int argc, char** argv) {
    AppState& state = State();
    state.hInstance = hInstance;
    state.arguments.clear();
    for (int i = 1; i < argc; ++i)
        state.arguments.emplace_back(argv[i]);
    state.bQuitPosted = false;
    state.nQuitCode = 0;
    pibo::framework::WindowSystem* system = pibo::framework::TheWindowSystem();
    if (!system || !system->Start(argc > 0 ? argv[0] : nullptr))
        return FALSE;

    if (CWinApp* pApp = AfxGetApp()) {
        pApp->m_hInstance = hInstance;
        if (!pApp->m_pszAppName) {
            // The application's name is its module's title string.
            pApp->m_strAppName.LoadString(AFX_IDS_APP_TITLE);
            if (pApp->m_strAppName.IsEmpty())
                pApp->m_strAppName = "pibo";
            pApp->m_pszAppName = pApp->m_strAppName;
        }
    }
    return TRUE;
}

int AfxRunApplication(HINSTANCE hInstance, int argc, char** argv) {
    CWinApp* pApp = AfxGetApp();
    if (!pApp || !AfxWinInit(hInstance, argc, argv))
        return -1;
    int nReturnCode = 0;
    if (!pApp->InitInstance()) {
        if (pApp->m_pMainWnd)
            pApp->m_pMainWnd->DestroyWindow();
        nReturnCode = pApp->ExitInstance();
    } else {
        nReturnCode = pApp->Run();
    }
    pApp->CloseAllDocuments();
    pibo::sound::ShutdownSoundService();
    return nReturnCode;
}
