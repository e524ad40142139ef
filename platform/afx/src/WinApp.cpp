#include "afxdisp.h"

#include <cstdlib>
#include <cwchar>

IMPLEMENT_DYNAMIC(CWinThread, CCmdTarget)
IMPLEMENT_DYNAMIC(CWinApp, CWinThread)

namespace {
CWinApp* g_pApp = nullptr;

// The program file's name without folder and extension.
wchar_t* ExeBaseName(HINSTANCE hInstance) {
    wchar_t path[MAX_PATH];
    DWORD n = GetModuleFileNameW(hInstance, path, MAX_PATH);
    if (n == 0 || n >= MAX_PATH) return _wcsdup(L"");
    wchar_t* name = path;
    for (wchar_t* p = path; *p; ++p)
        if (*p == L'\\' || *p == L'/' || *p == L':') name = p + 1;
    if (wchar_t* dot = wcsrchr(name, L'.')) *dot = 0;
    return _wcsdup(name);
}

void FreeText(LPCWSTR& text) {
    std::free(const_cast<LPWSTR>(text));
    text = nullptr;
}
}  // namespace

CWinThread::CWinThread() : m_pMainWnd(nullptr), m_hThread(nullptr), m_nThreadID(0), m_msgCur{} {}
CWinThread::~CWinThread() = default;

BOOL CWinThread::InitInstance() { return FALSE; }
int CWinThread::ExitInstance() { return static_cast<int>(m_msgCur.wParam); }
BOOL CWinThread::PreTranslateMessage(MSG*) { return FALSE; }
// The first idle pass of a quiet queue lets go of the temporary window objects.
BOOL CWinThread::OnIdle(LONG lCount) {
    if (lCount == 0) CWnd::DeleteTempMap();
    return FALSE;
}

BOOL CWinThread::PumpMessage() {
    if (GetMessageW(&m_msgCur, nullptr, 0, 0) <= 0) return FALSE;
    if (!PreTranslateMessage(&m_msgCur)) {
        TranslateMessage(&m_msgCur);
        DispatchMessageW(&m_msgCur);
    }
    return TRUE;
}

int CWinThread::Run() {
    for (;;) {
        MSG peek;
        for (LONG lIdleCount = 0; !PeekMessageW(&peek, nullptr, 0, 0, PM_NOREMOVE) && OnIdle(lIdleCount);
             ++lIdleCount) {
        }
        if (!PumpMessage()) break;
    }
    return ExitInstance();
}

CWinApp::CWinApp(LPCWSTR lpszAppName)
    : m_pszAppName(lpszAppName ? _wcsdup(lpszAppName) : nullptr),
      m_pszRegistryKey(nullptr),
      m_pszProfileName(nullptr),
      m_pszExeName(nullptr),
      m_hInstance(GetModuleHandleW(nullptr)),
      m_lpCmdLine(nullptr),
      m_nCmdShow(SW_SHOWNORMAL),
      m_pPreviousApp(g_pApp) {
    m_hThread = GetCurrentThread();
    m_nThreadID = GetCurrentThreadId();
    g_pApp = this;
}

CWinApp::~CWinApp() {
    FreeText(m_pszAppName);
    FreeText(m_pszRegistryKey);
    FreeText(m_pszProfileName);
    FreeText(m_pszExeName);
    if (g_pApp == this) g_pApp = m_pPreviousApp;
}

BOOL CWinApp::InitApplication() { return TRUE; }
BOOL CWinApp::InitInstance() { return TRUE; }
int CWinApp::ExitInstance() { return static_cast<int>(m_msgCur.wParam); }

int CWinApp::Run() {
    // With no main window there is nothing to pump for: the application ends.
    if (!m_pMainWnd) return ExitInstance();
    return CWinThread::Run();
}

int CWinApp::DoMessageBox(LPCWSTR lpszPrompt, UINT nType, UINT) {
    HWND owner = m_pMainWnd ? m_pMainWnd->m_hWnd : nullptr;
    return MessageBoxW(owner, lpszPrompt, m_pszAppName ? m_pszAppName : L"", nType);
}

void CWinApp::SetRegistryKey(LPCWSTR lpszRegistryKey) {
    FreeText(m_pszRegistryKey);
    m_pszRegistryKey = lpszRegistryKey ? _wcsdup(lpszRegistryKey) : nullptr;
    // The settings lie below the application's name: set it now when no name was given.
    if (!m_pszAppName) m_pszAppName = ExeBaseName(m_hInstance);
    FreeText(m_pszProfileName);
    m_pszProfileName = _wcsdup(m_pszAppName);
}

void CWinApp::SetRegistryKey(UINT nIDRegistryKey) {
    wchar_t key[256];
    if (LoadStringW(m_hInstance, nIDRegistryKey, key, 256) > 0) SetRegistryKey(key);
}

CWinApp* AfxGetApp() { return g_pApp; }

HINSTANCE AfxGetInstanceHandle() { return g_pApp ? g_pApp->m_hInstance : GetModuleHandleW(nullptr); }

int AfxMessageBox(LPCWSTR lpszText, UINT nType, UINT nIDHelp) {
    if (g_pApp) return g_pApp->DoMessageBox(lpszText, nType, nIDHelp);
    return MessageBoxW(nullptr, lpszText, L"", nType);
}

BOOL AfxWinInit(HINSTANCE hInstance, HINSTANCE, LPWSTR lpCmdLine, int nCmdShow) {
    CWinApp* app = g_pApp;
    if (!app) return FALSE;
    app->m_hInstance = hInstance;
    app->m_lpCmdLine = lpCmdLine;
    app->m_nCmdShow = nCmdShow;
    if (!app->m_pszExeName) app->m_pszExeName = ExeBaseName(hInstance);
    if (!app->m_pszAppName) app->m_pszAppName = _wcsdup(app->m_pszExeName);
    if (!app->m_pszProfileName) {
        size_t n = wcslen(app->m_pszExeName) + 5;
        auto* name = static_cast<wchar_t*>(std::malloc(n * sizeof(wchar_t)));
        if (name) swprintf(name, n, L"%ls.INI", app->m_pszExeName);
        app->m_pszProfileName = name;
    }
    return TRUE;
}

int AfxWinMain(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPWSTR lpCmdLine, int nCmdShow) {
    CWinApp* app = g_pApp;
    if (!app || !AfxWinInit(hInstance, hPrevInstance, lpCmdLine, nCmdShow)) return -1;
    int result;
    if (!app->InitApplication() || !app->InitInstance()) result = app->ExitInstance();
    else result = app->Run();
    AfxOleTerm();
    return result;
}
