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
#include "Steps.h"
#include "core/Registry.h"

#include <ROVezo/ROVezo.h>
#include <VIRev.h>

#include <commctrl.h>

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

// The window's list views, tabs, progress bar and status bar, from the common controls
// that the program's manifest asks for.
void InitCommonControlsOnce() {
    INITCOMMONCONTROLSEX controls{sizeof controls,
                                  ICC_LISTVIEW_CLASSES | ICC_TAB_CLASSES | ICC_PROGRESS_CLASS | ICC_BAR_CLASSES};
    InitCommonControlsEx(&controls);
}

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
    return ok && SetEnvironmentVariableW(suitecommon::kRegistryKeyVariable, pszRegistryKey);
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
        const std::vector<std::wstring> args = suitecommon::ProgramArguments();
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
        Log().Say(
            L"demo: registry key Software\\%s; messages OVWM_CURRENT_PHONE_CHANGED=0x%04X, "
            L"OVWM_PHONE_DEVICE_CHANGED=0x%04X",
            m_pszRegistryKey, OVWM_CURRENT_PHONE_CHANGED, OVWM_PHONE_DEVICE_CHANGED);
        if (!UseSuiteFolder(folder, m_pszRegistryKey)) {
            std::fprintf(stderr, "Demo: cannot set the suite's common folder\n");
            return kStartFailed;
        }
        const CString common = GetCommonPath();
        Log().Say(L"demo: common folder %s (agent programs in Util, databases in Data)",
                  static_cast<const wchar_t*>(common));

        if (options.window) InitCommonControlsOnce();
        CDemoWindow window;
        if (!window.Create(options.window, common)) {
            std::fprintf(stderr, "Demo: cannot create its window (error %lu)\n", GetLastError());
            return kStartFailed;
        }
        m_pMainWnd = &window;
        m_bDialogKeys = options.window;
        int result = Play(window, options, folder, common);

        if (options.window && ::IsWindow(window.m_hWnd)) {
            Log().Say(L"demo: the window shows the phone; %s",
                      options.holdMs ? L"it closes by itself" : L"close it to end");
            if (options.holdMs) window.SetTimer(1, options.holdMs, &CloseOnTimer);
            COrvaneApp::Run();
        }
        if (::IsWindow(window.m_hWnd)) window.DestroyWindow();
        m_pMainWnd = nullptr;
        Log().Say(L"demo: done, exit code %d", result);
        return result;
    }

    // The scenario, from the databases made ready to the rows read back; the window's
    // status line tells what went wrong.
    static int Play(CDemoWindow& window, const DemoOptions& options, const std::wstring& folder,
                    const CString& common) {
        CString why;
        if (!PrepareDatabases(common, why)) return Fail(window, kDatabaseFailed, why);
        window.ShowTables();
        CurrentPhone().RegisterChangeNotify(&window);
        DeviceMonitor().RegisterCallbackWindow(&window);
        Log().Say(L"demo: window %X registered with CurrentPhone() and DeviceMonitor()",
                  static_cast<unsigned>(reinterpret_cast<UINT_PTR>(window.m_hWnd)));
        Log().Say(L"demo: before the scenario the phone is %s; devices: %s",
                  CurrentPhone().IsOnline() ? L"online" : L"offline",
                  static_cast<const wchar_t*>(DeviceLines().front()));

        // Checked whole before it plays, so that a bad scenario changes nothing and the
        // window can name its file and line.
        std::vector<conmgr::Step> steps;
        std::wstring bad;
        if (!conmgr::ParseScenario(options.scenario, steps, bad))
            return Fail(window, kScenarioFailed, (L"the scenario cannot be played: " + bad).c_str());

        const std::wstring conmgr = folder + L"\\ConMgr.exe";
        const std::wstring line = Quoted(conmgr) + L" " + Quoted(L"/KEY:" + options.registryKey) + L" run " +
                                  Quoted(options.scenario);
        Log().Say(L"demo: running %s", line.c_str());
        window.ShowStatus((L"Playing the scenario " + options.scenario + L"...").c_str());
        int scenarioResult = RunWhilePumping(conmgr, line, kScenarioTimeoutMs);
        PumpFor(kQuietMs);
        PumpWhile([&window] { return window.Busy(); });
        Log().Say(L"demo: the connection manager ended with exit code %d", scenarioResult);
        if (scenarioResult != 0) {
            CString text;
            text.Format(L"the scenario %s failed: the connection manager ended with exit code %d",
                        options.scenario.c_str(), scenarioResult);
            return Fail(window, kScenarioFailed, text);
        }
        if (!PrintRows(common, why)) return Fail(window, kDatabaseFailed, why);
        if (window.FailedLoads()) return Fail(window, kAgentFailed, window.LastFailure());
        window.ShowStatus((L"The scenario " + options.scenario + L" is over").c_str());
        return kDone;
    }

    static int Fail(CDemoWindow& window, int nExitCode, const CString& strWhy) {
        Log().Say(L"demo: %s", static_cast<const wchar_t*>(strWhy));
        window.ShowStatus(strWhy);
        return nExitCode;
    }

    // Tab, the arrow keys and the mnemonics move between the window's controls.
    BOOL PreTranslateMessage(MSG* pMsg) override {
        return m_bDialogKeys && m_pMainWnd && IsDialogMessageW(m_pMainWnd->m_hWnd, pMsg);
    }

    static void CALLBACK CloseOnTimer(HWND hWnd, UINT, UINT_PTR, DWORD) { ::DestroyWindow(hWnd); }

    int m_nExitCode = kDone;
    bool m_bDialogKeys = false;
};

CDemoApp theApp;

}  // namespace demo
