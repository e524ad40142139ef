// Ends its process while the device monitor's thread runs and sends to a window that
// never answers: the library's end, under the loader lock with that thread already
// gone, must let the process end.
//   device_exit_probe <application registry key>
#include <ROVezo/ROVezo.h>
#include <shellapi.h>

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
    HKEY key = nullptr;
    CString path;
    path.Format(L"Software\\%s\\ConMgr\\Device", theApp.m_pszRegistryKey);
    if (RegCreateKeyExW(HKEY_LOCAL_MACHINE, path, 0, nullptr, 0, KEY_SET_VALUE, nullptr, &key, nullptr) != ERROR_SUCCESS)
        return 1;
    for (int i = 0; i < 5; ++i) {
        wchar_t name[8], data[16];
        wsprintfW(name, L"%d", i);
        wsprintfW(data, L"M%d;S", i);
        RegSetValueExW(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(data),
                       static_cast<DWORD>((lstrlenW(data) + 1) * sizeof(wchar_t)));
    }
    RegCloseKey(key);
    Sleep(500);  // the monitor thread is now waiting on the window
    RegDeleteTreeW(HKEY_LOCAL_MACHINE, (CString(L"Software\\") + theApp.m_pszRegistryKey));
    return 0;
}
