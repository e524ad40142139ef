// Loads the library, starts its monitors and unloads it again while their threads run.
//   device_unload_probe <application registry key> [exit-first]
// Plain, the library's end runs under the loader lock, which a thread needs to end, so
// the stop must give up waiting and end the thread. With exit-first, ExitROVezo stops
// the threads before, as an application's normal end does: then the unload must not
// wait out the stop's 3000 ms (exit code 6 if it did).
#include <afxwin.h>
#include <shellapi.h>

namespace {

class ProbeApp : public CWinApp {
public:
    using CWinApp::SetRegistryKey;
};

ProbeApp theApp;

constexpr DWORD kStopWaitMs = 3000;

template <class Function>
Function* Export(HMODULE library, const char* name) {
    return reinterpret_cast<Function*>(reinterpret_cast<void*>(GetProcAddress(library, name)));
}

}  // namespace

int main() {
    int argc = 0;
    wchar_t** argv = CommandLineToArgvW(GetCommandLineW(), &argc);
    if (!argv || argc < 2) return 1;
    theApp.SetRegistryKey(argv[1]);
    const bool exitFirst = argc > 2 && wcscmp(argv[2], L"exit-first") == 0;
    LocalFree(argv);

    HMODULE library = LoadLibraryW(L"ROVezo.dll");
    if (!library) return 2;
    auto* deviceMonitor = Export<void*()>(library, "_Z13DeviceMonitorv");
    auto* currentPhone = Export<void*()>(library, "_Z12CurrentPhonev");
    auto* exitLibrary = Export<void()>(library, "_Z10ExitROVezov");
    if (!deviceMonitor || !currentPhone || !exitLibrary || !deviceMonitor() || !currentPhone()) return 3;
    Sleep(200);  // the monitor threads are now waiting for changes
    if (exitFirst) exitLibrary();
    const DWORD start = GetTickCount();
    if (!FreeLibrary(library)) return 4;
    const DWORD unloadMs = GetTickCount() - start;
    if (GetModuleHandleW(L"ROVezo.dll")) return 5;
    RegDeleteTreeW(HKEY_LOCAL_MACHINE, (CString(L"Software\\") + theApp.m_pszRegistryKey));
    RegDeleteTreeW(HKEY_CURRENT_USER, (CString(L"Software\\") + theApp.m_pszRegistryKey));
    return exitFirst && unloadMs >= kStopWaitMs ? 6 : 0;
}
