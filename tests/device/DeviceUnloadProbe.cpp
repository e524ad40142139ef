// Loads the library, starts its device monitor and unloads it again while the monitor
// thread runs: the library's end then runs under the loader lock, which the thread
// needs to end, so the stop must give up waiting and end the thread.
//   device_unload_probe <application registry key>
#include <afxwin.h>
#include <shellapi.h>

namespace {

class ProbeApp : public CWinApp {
public:
    using CWinApp::SetRegistryKey;
};

ProbeApp theApp;

}  // namespace

int main() {
    int argc = 0;
    wchar_t** argv = CommandLineToArgvW(GetCommandLineW(), &argc);
    if (!argv || argc < 2) return 1;
    theApp.SetRegistryKey(argv[1]);
    LocalFree(argv);

    HMODULE library = LoadLibraryW(L"ROVezo.dll");
    if (!library) return 2;
    using MonitorAccessor = void* (*)();
    auto deviceMonitor =
        reinterpret_cast<MonitorAccessor>(reinterpret_cast<void*>(GetProcAddress(library, "_Z13DeviceMonitorv")));
    if (!deviceMonitor || !deviceMonitor()) return 3;
    Sleep(200);  // the monitor thread is now waiting for changes
    if (!FreeLibrary(library)) return 4;
    if (GetModuleHandleW(L"ROVezo.dll")) return 5;
    RegDeleteTreeW(HKEY_LOCAL_MACHINE, (CString(L"Software\\") + theApp.m_pszRegistryKey));
    return 0;
}
