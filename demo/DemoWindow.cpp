#include "DemoWindow.h"

#include "DemoLog.h"
#include "PhoneReport.h"
#include "AgentProgress.h"

namespace demo {

namespace {

const UINT WM_LOAD_PHONE_DATA = WM_APP + 1;
const UINT OVWM_AGENT_PROGRESS = RegisterWindowMessageW(OVWM_AGENT_PROGRESS_NAME);

// Breaks a long line at blanks so that the window shows it whole.
void AddWrapped(std::vector<CString>& lines, const CString& line, int nWidth) {
    CString rest = line;
    while (rest.GetLength() > nWidth) {
        int cut = nWidth;
        while (cut > 0 && rest[cut] != L' ') --cut;
        if (cut == 0) break;
        lines.push_back(rest.Left(cut));
        rest = L"      " + rest.Mid(cut + 1);
    }
    lines.push_back(rest);
}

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
    ON_WM_PAINT()
    ON_WM_DESTROY()
END_MESSAGE_MAP()

CDemoWindow::CDemoWindow() = default;

BOOL CDemoWindow::Create(bool bTopLevel) {
    m_bTopLevel = bTopLevel;
    if (!bTopLevel) return CreateMessageOnly(L"ROVezo Demo");
    LPCWSTR cls = AfxRegisterWndClass(CS_HREDRAW | CS_VREDRAW, LoadCursorW(nullptr, IDC_ARROW),
                                      reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1));
    if (!CreateEx(0, cls, L"ROVezo Demo - the connected phone", WS_OVERLAPPEDWINDOW, 20, 20, 900, 620, nullptr, nullptr))
        return FALSE;
    ShowWindow(SW_SHOWNORMAL);
    UpdateWindow();
    return TRUE;
}

LRESULT CDemoWindow::OnPhoneChanged(WPARAM wParam, LPARAM lParam) {
    const CurrentPhoneInfo* info = reinterpret_cast<const CurrentPhoneInfo*>(lParam);
    Log().Say(L"OVWM_CURRENT_PHONE_CHANGED: wParam=%u (%s), model \"%s\", SN \"%s\", device \"%s\", port %u",
              static_cast<unsigned>(wParam), wParam ? L"online" : L"offline",
              info ? static_cast<const wchar_t*>(info->strModel) : L"", info ? static_cast<const wchar_t*>(info->strSN) : L"",
              info ? static_cast<const wchar_t*>(info->strDevice) : L"", info ? info->nPort : 0u);
    if (wParam) {
        Log().Say(L"  family: %s; SupportOrganiser: %s", static_cast<const wchar_t*>(FamilyName()),
                  static_cast<const wchar_t*>(OrganiserKinds()));
        SayLines(L"  ", CapabilityLines());
        SayLines(L"  restrictions, ", RestrictionLines());
    }
    CString phone = info ? info->strModel + L"/" + info->strSN : CString();
    if (wParam && info && phone != m_strLoadedPhone) {
        m_strLoadedPhone = phone;
        // The load waits for agent programs: not inside the monitor's send.
        PostMessage(WM_LOAD_PHONE_DATA);
    }
    if (!wParam) m_strLoadedPhone.Empty();
    if (m_bTopLevel) Invalidate();
    return 0;
}

LRESULT CDemoWindow::OnDeviceChanged(WPARAM wParam, LPARAM lParam) {
    const CDeviceInfo* device = reinterpret_cast<const CDeviceInfo*>(lParam);
    Log().Say(L"OVWM_PHONE_DEVICE_CHANGED: wParam=%d (%s), port %u, model \"%s\", SN \"%s\"",
              static_cast<int>(wParam), wParam == 0 ? L"arrived" : L"went away", device ? device->GetPort() : 0u,
              device ? static_cast<const wchar_t*>(device->GetModel()) : L"",
              device ? static_cast<const wchar_t*>(device->GetSN()) : L"");
    if (m_bTopLevel) Invalidate();
    return 0;
}

LRESULT CDemoWindow::OnAgentProgress(WPARAM wParam, LPARAM lParam) {
    Log().Say(L"  OVWM_AGENT_PROGRESS: %u of %u records", static_cast<unsigned>(wParam), static_cast<unsigned>(lParam));
    return 0;
}

LRESULT CDemoWindow::OnCopyData(WPARAM, LPARAM lParam) {
    const COPYDATASTRUCT* data = reinterpret_cast<const COPYDATASTRUCT*>(lParam);
    if (!data || data->dwData != agentwork::kAgentStartedTag || data->cbData % sizeof(wchar_t)) return FALSE;
    CString line(static_cast<const wchar_t*>(data->lpData), static_cast<int>(data->cbData / sizeof(wchar_t)));
    Log().Say(L"  agent command line: %s", static_cast<const wchar_t*>(line));
    return TRUE;
}

LRESULT CDemoWindow::OnLoadPhoneData(WPARAM, LPARAM) {
    if (!CurrentPhone().IsOnline()) {
        Log().Say(L"load: the phone went away before its data could be loaded");
        return 0;
    }
    LoadThroughAgent(AGENT_PHONEBOOK, L"phonebook");
    LoadThroughAgent(AGENT_SMS, L"SMS");
    if (CurrentPhone().SupportOrganiser(nullptr, nullptr, nullptr, nullptr, nullptr))
        LoadThroughAgent(AGENT_ORGANISER, L"organiser");
    else
        Log().Say(L"load organiser: the phone has no organiser kinds, nothing to load");
    if (m_bTopLevel) Invalidate();
    return 0;
}

void CDemoWindow::LoadThroughAgent(ComnAgentType eType, const wchar_t* pszWhat) {
    Log().Say(L"load %s: CComnAgent(%d).Load(window %X, MOBILE_ALL)", pszWhat, static_cast<int>(eType),
              static_cast<unsigned>(reinterpret_cast<UINT_PTR>(m_hWnd)));
    CComnAgent agent(pszWhat, eType);
    bool ok = agent.Load(this, MOBILE_ALL);
    Log().Say(L"load %s: %s", pszWhat, ok ? L"done" : L"FAILED");
    if (!ok) ++m_nFailedLoads;
}

std::vector<CString> CDemoWindow::ScreenLines() const {
    bool online = false;
    CurrentPhoneInfo info;
    CurrentPhone().GetPhoneInfo(online, &info);
    std::vector<CString> lines;
    CString line;
    if (online)
        line.Format(L"Phone: %s, SN %s, device \"%s\", port %u", static_cast<const wchar_t*>(info.strModel),
                    static_cast<const wchar_t*>(info.strSN), static_cast<const wchar_t*>(info.strDevice), info.nPort);
    else
        line = L"Phone: not connected";
    lines.push_back(line);
    lines.push_back(L"Family: " + FamilyName() + L"    Organiser: " + OrganiserKinds());
    for (const CString& l : CapabilityLines()) AddWrapped(lines, L"  " + l, 110);
    lines.push_back(L"");
    lines.push_back(L"Devices:");
    for (const CString& l : DeviceLines()) lines.push_back(L"  " + l);
    lines.push_back(L"");
    lines.push_back(L"Last messages:");
    for (const CString& l : Log().Recent()) AddWrapped(lines, L"  " + l, 110);
    return lines;
}

void CDemoWindow::OnPaint() {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(m_hWnd, &ps);
    RECT client;
    ::GetClientRect(m_hWnd, &client);
    HGDIOBJ oldFont = SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
    SetBkMode(dc, TRANSPARENT);
    TEXTMETRICW tm{};
    GetTextMetricsW(dc, &tm);
    int y = 8;
    for (const CString& line : ScreenLines()) {
        RECT r{8, y, client.right - 8, y + tm.tmHeight};
        DrawTextW(dc, line, line.GetLength(), &r, DT_LEFT | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
        y += tm.tmHeight + 2;
    }
    SelectObject(dc, oldFont);
    EndPaint(m_hWnd, &ps);
}

void CDemoWindow::OnDestroy() {
    CWnd::OnDestroy();
    if (m_bTopLevel) PostQuitMessage(0);
}

}  // namespace demo
