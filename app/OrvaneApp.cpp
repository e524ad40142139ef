/*
 * Starts and ends the application object, with OLE ready and the program's own folder as current
 * directory. The library's monitors are stopped on the way out.
 */
#include "ROVezo/OrvaneApp.h"

#include "ROVezo/CurrentPhone.h"
#include "ROVezo/DeviceMonitor.h"

#include <afxdisp.h>
#include <commctrl.h>

IMPLEMENT_DYNCREATE(COrvaneApp, CWinApp)

BEGIN_MESSAGE_MAP(COrvaneApp, CWinApp)
END_MESSAGE_MAP()

namespace {
// The program's folder, with its trailing separator; false when the path cannot be had.
bool ProgramFolder(HINSTANCE hInstance, wchar_t (&path)[MAX_PATH]) {
    // Cleared first, because a successful call need not reset an older error, which the test below
    // would take for a cut-off path.
    SetLastError(ERROR_SUCCESS);
    DWORD n = GetModuleFileNameW(hInstance, path, MAX_PATH);
    if (n == 0 || n >= MAX_PATH || GetLastError() == ERROR_INSUFFICIENT_BUFFER) return false;
    // Ends up just behind the last separator: "C:\Apps\A.exe" gives 8, which leaves "C:\Apps\".
    DWORD cut = 0;
    for (DWORD i = 0; i < n; ++i)
        if (path[i] == L'\\' || path[i] == L'/' || path[i] == L':') cut = i + 1;
    path[cut] = 0;
    return true;
}
}  // namespace

COrvaneApp::COrvaneApp() : CWinApp(nullptr), m_eActiveType(static_cast<OrvaneType>(0)) {}

COrvaneApp::~COrvaneApp() = default;

BOOL COrvaneApp::InitInstance() {
    InitCommonControls();
    CWinApp::InitInstance();
    if (!AfxOleInit()) {
        AfxMessageBox(L"Cannot initialize OLE.", MB_ICONERROR);
        return FALSE;
    }
    AfxEnableControlContainer();
    wchar_t folder[MAX_PATH];
    if (ProgramFolder(m_hInstance, folder)) SetCurrentDirectoryW(folder);
    return TRUE;
}

int COrvaneApp::ExitInstance() {
    // The framework also comes here when InitInstance returns FALSE, so stopping must work after a
    // failed start.
    ExitROVezo();
    return CWinApp::ExitInstance();
}

void InitROVezo() {}

void ExitROVezo() {
    rovezo::StopCurrentPhoneMonitor();
    rovezo::StopDeviceMonitor();
}
