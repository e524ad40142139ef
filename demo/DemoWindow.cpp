#include "DemoWindow.h"

#include "DemoLog.h"
#include "PhoneReport.h"
#include "AgentProgress.h"

#include <commctrl.h>

namespace demo {

namespace {

// WM_AGENT_DONE is handed to m_run.Start and comes back with a non-zero wParam for success. Both
// values lie in the WM_APP range, so they cannot collide with registered messages, which start at
// 0xC000.
const UINT WM_LOAD_PHONE_DATA = WM_APP + 1;
const UINT WM_AGENT_DONE = WM_APP + 2;
// The system assigns this value at run time, so the map below needs ON_REGISTERED_MESSAGE and a
// variable, not a constant.
const UINT OVWM_AGENT_PROGRESS = RegisterWindowMessageW(OVWM_AGENT_PROGRESS_NAME);

void SayLines(const wchar_t* pszIndent, const std::vector<CString>& lines) {
    for (const CString& line : lines) Log().Say(L"%s%s", pszIndent, static_cast<const wchar_t*>(line));
}

}  // namespace

BEGIN_MESSAGE_MAP(CDemoWindow, CWnd)
ON_REGISTERED_MESSAGE(OVWM_CURRENT_PHONE_CHANGED, OnPhoneChanged)
ON_REGISTERED_MESSAGE(OVWM_PHONE_DEVICE_CHANGED, OnDeviceChanged)
ON_REGISTERED_MESSAGE(OVWM_AGENT_PROGRESS, OnAgentProgress)
ON_MESSAGE(WM_COPYDATA, OnCopyData)
ON_MESSAGE(WM_LOAD_PHONE_DATA, OnLoadPhoneData)
ON_MESSAGE(WM_AGENT_DONE, OnAgentDone)
ON_MESSAGE(WM_NOTIFY, OnNotify)
ON_MESSAGE(WM_SIZE, OnSize)
ON_WM_DESTROY()
END_MESSAGE_MAP()

CDemoWindow::CDemoWindow() = default;

BOOL CDemoWindow::Create(bool bTopLevel, const CString& strCommonFolder) {
    m_strCommonFolder = strCommonFolder;
    if (!bTopLevel) return CreateMessageOnly(L"ROVezo Demo");
    LPCWSTR cls = AfxRegisterWndClass(0, LoadCursorW(nullptr, IDC_ARROW), reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1),
                                      LoadIconW(nullptr, IDI_APPLICATION));
    if (!CreateEx(WS_EX_CONTROLPARENT, cls, L"ROVezo Demo - the connected phone", WS_OVERLAPPEDWINDOW, CW_USEDEFAULT,
                  CW_USEDEFAULT, 0, 0, nullptr, nullptr))
        return FALSE;
    auto controls = std::make_unique<CMainControls>();
    if (!controls->Create(m_hWnd)) {
        // m_controls is still null here, so OnDestroy posts no quit message for a window that
        // failed to open.
        DestroyWindow();
        return FALSE;
    }
    m_controls = std::move(controls);
    // The lambda holds this, so OnDestroy must take it back from the log.
    Log().OnMessageLine([this](const CString& line) { m_controls->AddMessage(line); });

    // The window's size follows the screen's dots per inch.
    HDC dc = ::GetDC(m_hWnd);
    // The sizes below are for 96 dots per inch: at 144 the width 920 becomes 1380. As m_controls
    // is already set, the WM_SIZE raised by the new size runs the first Layout.
    const int dpi = GetDeviceCaps(dc, LOGPIXELSY);
    ::ReleaseDC(m_hWnd, dc);
    ::SetWindowPos(m_hWnd, nullptr, MulDiv(16, dpi, 96), MulDiv(16, dpi, 96), MulDiv(920, dpi, 96),
                   MulDiv(660, dpi, 96), SWP_NOZORDER);

    // The change messages tell of later changes, so the state at opening is read here.
    bool online = false;
    CurrentPhoneInfo info;
    CurrentPhone().GetPhoneInfo(online, &info);
    m_controls->ShowPhone(online, info);
    m_controls->ShowDevices(DeviceRows());
    m_controls->EnableCommands(online);
    ShowStatus(L"Ready");
    ShowWindow(SW_SHOWNORMAL);
    UpdateWindow();
    return TRUE;
}

void CDemoWindow::ShowStatus(const CString& strText) {
    if (m_controls) m_controls->SetStatus(strText);
}

void CDemoWindow::ShowTables() {
    for (int i = 0; i < kViewCount; ++i) ShowRows(static_cast<ViewKind>(i));
}

void CDemoWindow::ShowRows(ViewKind eKind) {
    if (!m_controls) return;
    Rows rows;
    CString why;
    // When the read fails the table keeps its earlier rows and the status line gives the reason.
    if (ReadRows(m_strCommonFolder, eKind, rows, why)) m_controls->ShowRows(eKind, rows);
    else ShowStatus(why);
}

LRESULT CDemoWindow::OnPhoneChanged(WPARAM wParam, LPARAM lParam) {
    // A null pointer is allowed: the texts are then empty, the port is 0 and nothing is loaded,
    // even with wParam set.
    const CurrentPhoneInfo* info = reinterpret_cast<const CurrentPhoneInfo*>(lParam);
    Log().Say(L"OVWM_CURRENT_PHONE_CHANGED: wParam=%u (%s), model \"%s\", SN \"%s\", device \"%s\", port %u",
              static_cast<unsigned>(wParam), wParam ? L"online" : L"offline",
              info ? static_cast<const wchar_t*>(info->strModel) : L"",
              info ? static_cast<const wchar_t*>(info->strSN) : L"",
              info ? static_cast<const wchar_t*>(info->strDevice) : L"", info ? info->nPort : 0u);
    if (wParam) {
        Log().Say(L"  family: %s; SupportOrganiser: %s", static_cast<const wchar_t*>(FamilyName()),
                  static_cast<const wchar_t*>(OrganiserKinds()));
        SayLines(L"  ", CapabilityLines());
        SayLines(L"  restrictions, ", RestrictionLines());
    }
    // Model and serial number together tell phones apart. A repeated online message with the same
    // pair queues no second load.
    CString phone = info ? info->strModel + L"/" + info->strSN : CString();
    if (wParam && info && phone != m_strLoadedPhone) {
        m_strLoadedPhone = phone;
        // The load waits for agent programs: not inside the monitor's send.
        PostMessage(WM_LOAD_PHONE_DATA);
    }
    // Forgetting the phone when it goes offline lets the same phone load again on its return.
    if (!wParam) m_strLoadedPhone.Empty();
    if (m_controls) {
        m_controls->ShowPhone(wParam != 0 && info, info ? *info : CurrentPhoneInfo());
        m_controls->EnableCommands(wParam != 0);
    }
    return 0;
}

LRESULT CDemoWindow::OnDeviceChanged(WPARAM wParam, LPARAM lParam) {
    // Here wParam 0 means arrival, the opposite sense to OnPhoneChanged, where 0 means offline.
    const CDeviceInfo* device = reinterpret_cast<const CDeviceInfo*>(lParam);
    Log().Say(L"OVWM_PHONE_DEVICE_CHANGED: wParam=%d (%s), port %u, model \"%s\", SN \"%s\"", static_cast<int>(wParam),
              wParam == 0 ? L"arrived" : L"went away", device ? device->GetPort() : 0u,
              device ? static_cast<const wchar_t*>(device->GetModel()) : L"",
              device ? static_cast<const wchar_t*>(device->GetSN()) : L"");
    if (m_controls) m_controls->ShowDevices(DeviceRows());
    return 0;
}

LRESULT CDemoWindow::OnAgentProgress(WPARAM wParam, LPARAM lParam) {
    Log().Say(L"  OVWM_AGENT_PROGRESS: %u of %u records", static_cast<unsigned>(wParam), static_cast<unsigned>(lParam));
    if (m_controls) m_controls->SetProgress(static_cast<unsigned>(wParam), static_cast<unsigned>(lParam));
    return 0;
}

LRESULT CDemoWindow::OnCopyData(WPARAM, LPARAM lParam) {
    const COPYDATASTRUCT* data = reinterpret_cast<const COPYDATASTRUCT*>(lParam);
    if (!data || data->dwData != suitecommon::kAgentStartedTag || data->cbData % sizeof(wchar_t)) return FALSE;
    CString line(static_cast<const wchar_t*>(data->lpData), static_cast<int>(data->cbData / sizeof(wchar_t)));
    Log().Say(L"  agent command line: %s", static_cast<const wchar_t*>(line));
    m_strAgentProgram = line.Left(line.Find(L" /WND:"));
    return TRUE;
}

LRESULT CDemoWindow::OnLoadPhoneData(WPARAM, LPARAM) {
    if (!CurrentPhone().IsOnline()) {
        Log().Say(L"load: the phone went away before its data could be loaded");
        return 0;
    }
    // The scenario's phone changes wait for each other: one load of each phone.
    for (const AgentCommand* command : PhoneDataLoads()) m_pending.push_back(command);
    // While a run is going this starts nothing; OnAgentDone gets to the queued loads later.
    StartNext();
    return 0;
}

void CDemoWindow::StartNext() {
    // Unsupported commands and failed starts move on to the next entry; the first successful start
    // leaves the loop.
    while (!m_run.Running() && !m_pending.empty()) {
        // This refers to the command itself, not to the queue's entry, so it stays valid after
        // pop_front.
        const AgentCommand& command = *m_pending.front();
        m_pending.pop_front();
        if (!command.supported()) {
            Log().Say(L"%s: the phone does not support it, nothing to do", command.what);
            continue;
        }
        Log().Say(L"%s: CComnAgent(%d).%s", command.what, static_cast<int>(command.type),
                  static_cast<const wchar_t*>(CallText(command, m_hWnd)));
        // Cleared before each start, so that a failure is not put down to the previous run's
        // program.
        m_strAgentProgram.Empty();
        if (m_controls) m_controls->SetProgress(0, 1);
        if (m_run.Start(command, this, WM_AGENT_DONE)) {
            ShowStatus(CString(command.what) + L": running...");
            return;
        }
        Log().Say(L"%s: FAILED, no thread could run it", command.what);
        Failed(command, L"no thread could run it");
    }
}

void CDemoWindow::Failed(const AgentCommand& command, const CString& strWhy) {
    // The count and text outlast the status line, which the next run overwrites.
    ++m_nFailedLoads;
    m_strLastFailure = CString(command.what) + L" FAILED: " + strWhy;
    ShowStatus(m_strLastFailure);
}

LRESULT CDemoWindow::OnAgentDone(WPARAM wParam, LPARAM) {
    // Must come before StartNext, which starts nothing while m_run is running. Command() is read
    // after it and must still give the finished command.
    m_run.Finish();
    const AgentCommand& command = *m_run.Command();
    const bool ok = wParam != 0;
    Log().Say(L"%s: %s", command.what, ok ? L"done" : L"FAILED");
    if (ok) {
        ShowStatus(CString(command.what) + L": done");
    } else {
        // An empty name means OnCopyData got no start report during this run, which is taken as a
        // program that did not start.
        Failed(command, m_strAgentProgram.IsEmpty() ? CString(L"its agent program could not be started")
                                                    : L"the agent " + m_strAgentProgram + L" reported an error");
    }
    // Done after a failure too, so the table shows what the database holds now. If this read
    // fails, its reason replaces the status set above.
    ShowRows(command.view);
    StartNext();
    return 0;
}

BOOL CDemoWindow::OnCmdMsg(UINT nID, int nCode) {
    const AgentCommand* command = CommandOf(static_cast<int>(nID));
    if (!command || nCode != BN_CLICKED) return CWnd::OnCmdMsg(nID, nCode);
    if (Busy()) {
        // Refused, not queued: the user may not want it any more once the run is over.
        const AgentCommand* running = m_run.Command();
        ShowStatus(CString(command->what) + L" refused: " + (running ? running->what : L"an agent") +
                   L" is still running, try again when it is done");
        MessageBeep(MB_ICONWARNING);
        return TRUE;
    }
    m_pending.push_back(command);
    StartNext();
    return TRUE;
}

LRESULT CDemoWindow::OnNotify(WPARAM, LPARAM lParam) {
    const NMHDR* header = reinterpret_cast<const NMHDR*>(lParam);
    if (m_controls && header && header->idFrom == kIdTabs && header->code == TCN_SELCHANGE)
        m_controls->ShowSelectedTab();
    return 0;
}

LRESULT CDemoWindow::OnSize(WPARAM, LPARAM) {
    if (m_controls) m_controls->Layout();
    return 0;
}

void CDemoWindow::OnDestroy() {
    // Detached first, so that no later log line reaches the controls through this window.
    Log().OnMessageLine(nullptr);
    CWnd::OnDestroy();
    // Only a window whose controls were all made ends the message loop; a message-only one does
    // not.
    if (m_controls) PostQuitMessage(0);
}

}  // namespace demo
