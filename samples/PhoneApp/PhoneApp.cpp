// A suite application in full: a window registered with both monitors and its message
// map, the phonebook loaded through its agent and read back from the database, and the
// end of the message loop. Run it while the connection manager connects a phone:
//   PhoneApp [<registry key>]       (default "ROVezo Demo")
// It prints the devices and phones it is told of and the phonebook's names; exit code 0
// when the names were read, 1 when the agent failed, 2 when no phone came online in
// 60 seconds, 3 when it could not start.
#include "PhoneData.h"
#include "PhoneWindow.h"

#include <cstdio>
#include <memory>

#include <shellapi.h>

namespace phoneapp {

namespace {

const UINT WM_LOAD_PHONEBOOK = WM_APP + 1;
constexpr UINT_PTR kGiveUpTimer = 1;
constexpr UINT kWaitMs = 60000;

}  // namespace

//! [window]
BEGIN_MESSAGE_MAP(CPhoneWindow, CWnd)
ON_REGISTERED_MESSAGE(OVWM_CURRENT_PHONE_CHANGED, OnPhoneChanged)
ON_REGISTERED_MESSAGE(OVWM_PHONE_DEVICE_CHANGED, OnDeviceChanged)
ON_MESSAGE(WM_LOAD_PHONEBOOK, OnLoadPhonebook)
ON_WM_TIMER()
ON_WM_DESTROY()
END_MESSAGE_MAP()

BOOL CPhoneWindow::Create(UINT nWaitMs) {
    // A message-only window is enough to receive the monitors' messages.
    if (!CreateEx(0, AfxRegisterWndClass(0), L"PhoneApp", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr)) return FALSE;
    CurrentPhone().RegisterChangeNotify(this);
    DeviceMonitor().RegisterCallbackWindow(this);
    SetTimer(kGiveUpTimer, nWaitMs, nullptr);
    // Registration sends nothing: a phone that is online already is asked for here.
    if (CurrentPhone().IsOnline()) PostMessage(WM_LOAD_PHONEBOOK);
    return TRUE;
}

// Runs on this window's thread inside the monitor's send: short, and no agent from here.
LRESULT CPhoneWindow::OnPhoneChanged(WPARAM wParam, LPARAM lParam) {
    const CurrentPhoneInfo* info = reinterpret_cast<const CurrentPhoneInfo*>(lParam);
    // The model has the maker's prefix removed.
    std::printf("phone %s: %ls\n", wParam ? "online" : "offline", info ? info->strModel.GetString() : L"");
    if (wParam) PostMessage(WM_LOAD_PHONEBOOK);
    return 0;
}

// wParam 0: the device arrived, -1: it went away. The record lives for the call only.
LRESULT CPhoneWindow::OnDeviceChanged(WPARAM wParam, LPARAM lParam) {
    const CDeviceInfo* device = reinterpret_cast<const CDeviceInfo*>(lParam);
    // The device record's model keeps the maker's prefix.
    std::printf("device %s: %ls\n", wParam == 0 ? "arrived" : "went away",
                device ? device->GetModel().GetString() : L"");
    return 0;
}
//! [window]

LRESULT CPhoneWindow::OnLoadPhonebook(WPARAM, LPARAM) {
    KillTimer(kGiveUpTimer);
    if (!LoadPhonebook(this)) {
        std::printf("the phonebook agent failed\n");
        m_nExitCode = 1;
    } else {
        for (const CString& name : PhonebookNames()) std::printf("name: %ls\n", name.GetString());
    }
    DestroyWindow();
    return 0;
}

void CPhoneWindow::OnTimer(UINT_PTR) {
    std::printf("no phone came online\n");
    m_nExitCode = 2;
    DestroyWindow();
}

//! [end]
// The message loop ends on WM_QUIT only; its wParam is the program's exit code.
void CPhoneWindow::OnDestroy() { PostQuitMessage(m_nExitCode); }
//! [end]

//! [application]
// The program's first argument, as the platform splits a command line (quotes taken off),
// or the fallback when there is none.
CString FirstArgument(const wchar_t* fallback) {
    int count = 0;
    std::unique_ptr<LPWSTR, decltype(&LocalFree)> arguments(CommandLineToArgvW(GetCommandLineW(), &count), &LocalFree);
    return arguments && count > 1 ? CString(arguments.get()[1]) : CString(fallback);
}

class CPhoneApp : public COrvaneApp {
public:
    BOOL InitInstance() override {
        // First: every registry path of the library uses it.
        SetRegistryKey(FirstArgument(L"ROVezo Demo"));
        if (!COrvaneApp::InitInstance() || !m_window.Create(kWaitMs)) {
            m_nStartFailed = 3;
            return FALSE;
        }
        m_pMainWnd = &m_window;
        return TRUE;  // Run() pumps messages until WM_QUIT
    }
    int ExitInstance() override {
        COrvaneApp::ExitInstance();
        std::fflush(stdout);
        return m_nStartFailed ? m_nStartFailed : static_cast<int>(m_msgCur.wParam);
    }

private:
    CPhoneWindow m_window;
    int m_nStartFailed = 0;
};

CPhoneApp theApp;
//! [application]

}  // namespace phoneapp
