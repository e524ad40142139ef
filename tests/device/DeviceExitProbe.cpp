// Ends its process while the device monitor's thread runs and sends to a window that
// never answers: the library's end, under the loader lock with that thread already
// gone, must let the process end.
//   device_exit_probe <application registry key>
#include <ROVezo/ROVezo.h>
#include <shellapi.h>

#include <string>

#include "support/RawRegistry.h"

namespace {

class ProbeApp : public COrvaneApp {
public:
    using COrvaneApp::SetRegistryKey;
};

ProbeApp theApp;

}  // namespace

int main() {
    int argc = 0;
    wchar_t** argv = CommandLineToArgvW(GetCommandLineW(), &argc);
    if (!argv || argc < 2) return 1;
    theApp.SetRegistryKey(argv[1]);
    LocalFree(argv);

    // A window of this thread, which never pumps.
    HWND hung = CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
    DeviceMonitor().RegisterCallbackWindow(hung);
    CString path;
    path.Format(L"Software\\%s\\ConMgr\\Device", theApp.m_pszRegistryKey);
    for (int i = 0; i < 5; ++i) {
        if (!raw_registry::WriteText(HKEY_LOCAL_MACHINE, static_cast<const wchar_t*>(path), std::to_wstring(i).c_str(),
                                     L"M" + std::to_wstring(i) + L";S"))
            return 1;
    }
    Sleep(500);  // the monitor thread is now waiting on the window
    RegDeleteTreeW(HKEY_LOCAL_MACHINE, (CString(L"Software\\") + theApp.m_pszRegistryKey));
    return 0;
}
