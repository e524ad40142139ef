// The demo application: the road of one change, end to end. The connection manager
// plays a scenario into the registry, the library tells this application's window of
// every change, the window asks what the phone supports and loads the phone's data
// through the agent programs, and the demo reads the rows back from the databases.
#include "ChildProcess.h"
#include "DatabaseReport.h"
#include "DemoLog.h"
#include "DemoOptions.h"
#include "DemoWindow.h"
#include "PhoneReport.h"

#include "AgentProgress.h"
#include "ProgramArguments.h"
#include "core/Registry.h"

#include <ROVezo/ROVezo.h>
#include <VIRev.h>

#include <string>
#include <vector>

namespace demo {

namespace {

enum ExitCode {
    kDone = 0,
    kBadArguments = 1,
    kStartFailed = 2,
    kScenarioFailed = 3,
    kAgentFailed = 4,
    kDatabaseFailed = 5,
};

constexpr DWORD kScenarioTimeoutMs = 120000;
constexpr DWORD kQuietMs = 1000;

std::wstring ProgramFolder() {
    wchar_t path[MAX_PATH];
    DWORD n = GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring folder(path, n < MAX_PATH ? n : 0);
    size_t cut = folder.find_last_of(L"\\/");
    return cut == std::wstring::npos ? std::wstring(L".") : folder.substr(0, cut);
}

std::wstring Quoted(const std::wstring& text) { return L"\"" + text + L"\""; }

// Without a common folder set up for its registry key, the demo uses its own folder,
// as installed: the agent programs in Util, the databases in Data. The agents need it
// set, as their own copy of VIRev lies in Util. They learn the registry key from the
// environment they inherit.
bool UseSuiteFolder(const std::wstring& folder, const wchar_t* pszRegistryKey) {
    CString path = rovezo::AppRegistryPath(nullptr);
    path.TrimRight(L'\\');
    rovezo::UniqueKey key = rovezo::CreateKey(HKEY_CURRENT_USER, path, KEY_QUERY_VALUE | KEY_SET_VALUE);
    CString configured;
    bool ok = (rovezo::ReadText(key.Get(), L"CommonPath", MAX_PATH * sizeof(wchar_t), configured) &&
               !configured.IsEmpty()) ||
              rovezo::WriteText(key.Get(), L"CommonPath", folder.c_str());
    return ok && SetEnvironmentVariableW(agentwork::kRegistryKeyVariable, pszRegistryKey);
}

}  // namespace

class CDemoApp : public COrvaneApp {
public:
    BOOL InitInstance() override {
        m_nExitCode = RunDemo();
        std::fflush(stdout);
        return FALSE;
    }
    int ExitInstance() override {
        COrvaneApp::ExitInstance();
        return m_nExitCode;
    }

private:
    int RunDemo() {
        const std::wstring folder = ProgramFolder();
        DemoOptions options;
        std::wstring why;
        const std::vector<std::wstring> args = conmgr::ProgramArguments();
        if (args.size() == 1 && args[0] == L"/?") {
            std::printf("%s", DemoUsage());
            return kDone;
        }
        if (!ParseDemoOptions(args, folder, options, why)) {
            std::fprintf(stderr, "Demo: %ls\n%s", why.c_str(), DemoUsage());
            return kBadArguments;
        }
        SetRegistryKey(options.registryKey.c_str());
        if (!COrvaneApp::InitInstance()) return kStartFailed;
        Log().Say(L"demo: registry key Software\\%s; messages OVWM_CURRENT_PHONE_CHANGED=0x%04X, "
                  L"OVWM_PHONE_DEVICE_CHANGED=0x%04X",
                  m_pszRegistryKey, OVWM_CURRENT_PHONE_CHANGED, OVWM_PHONE_DEVICE_CHANGED);
        if (!UseSuiteFolder(folder, m_pszRegistryKey)) {
            std::fprintf(stderr, "Demo: cannot set the suite's common folder\n");
            return kStartFailed;
        }
        const CString common = GetCommonPath();
        Log().Say(L"demo: common folder %s (agent programs in Util, databases in Data)",
                  static_cast<const wchar_t*>(common));
        if (!PrepareDatabases(common)) return kDatabaseFailed;

        CDemoWindow window;
        if (!window.Create(options.window)) {
            std::fprintf(stderr, "Demo: cannot create its window (error %lu)\n", GetLastError());
            return kStartFailed;
        }
        m_pMainWnd = &window;
        CurrentPhone().RegisterChangeNotify(&window);
        DeviceMonitor().RegisterCallbackWindow(&window);
        Log().Say(L"demo: window %X registered with CurrentPhone() and DeviceMonitor()",
                  static_cast<unsigned>(reinterpret_cast<UINT_PTR>(window.m_hWnd)));
        Log().Say(L"demo: before the scenario the phone is %s; devices: %s",
                  CurrentPhone().IsOnline() ? L"online" : L"offline",
                  static_cast<const wchar_t*>(DeviceLines().front()));

        const std::wstring conmgr = folder + L"\\ConMgr.exe";
        const std::wstring line = Quoted(conmgr) + L" " + Quoted(L"/KEY:" + options.registryKey) + L" run " +
                                  Quoted(options.scenario);
        Log().Say(L"demo: running %s", line.c_str());
        int scenarioResult = RunWhilePumping(conmgr, line, kScenarioTimeoutMs);
        PumpUntilQuiet(kQuietMs);
        Log().Say(L"demo: the connection manager ended with exit code %d", scenarioResult);
        int result = scenarioResult != 0 ? kScenarioFailed : window.FailedLoads() ? kAgentFailed : kDone;
        if ((!PrintPimRows(common) || !PrintSmsRows(common)) && result == kDone) result = kDatabaseFailed;

        if (options.window && ::IsWindow(window.m_hWnd)) {
            window.Invalidate();
            Log().Say(L"demo: the window shows the phone; %s", options.holdMs ? L"it closes by itself" : L"close it to end");
            if (options.holdMs) window.SetTimer(1, options.holdMs, &CloseOnTimer);
            COrvaneApp::Run();
        }
        if (::IsWindow(window.m_hWnd)) window.DestroyWindow();
        m_pMainWnd = nullptr;
        Log().Say(L"demo: done, exit code %d", result);
        return result;
    }

    static void CALLBACK CloseOnTimer(HWND hWnd, UINT, UINT_PTR, DWORD) { ::DestroyWindow(hWnd); }

    int m_nExitCode = kDone;
};

CDemoApp theApp;

}  // namespace demo
