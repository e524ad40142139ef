/*
 * Makes the top-level window's child controls, places them and puts text and state into them.
 * Create must succeed before the rest is used, because it fills the handles and measures the font
 * and the screen for Layout. Several lists are tied together by position alone: phone fields with
 * their values, buttons with AgentCommands(), and tables with tabs and ViewKind. The controls are
 * children of the parent window, which destroys them with itself.
 */
#include "MainControls.h"

#include "AgentCommands.h"
#include "ControlIds.h"
#include "ListViewRows.h"
#include "PhoneReport.h"

#include <commctrl.h>

namespace demo {

namespace {

struct PhoneField {
    ControlId id;
    const wchar_t* label;
};

// ShowPhone lists its values in this same order; a field added or moved here must be added or
// moved there too.
const PhoneField kPhoneFields[] = {
    {kIdModel, L"Model:"},   {kIdSerialNumber, L"Serial number:"}, {kIdDevice, L"Device:"}, {kIdPort, L"Port:"},
    {kIdFamily, L"Family:"}, {kIdSupports, L"Supports:"},
};

const std::vector<ColumnDefinition> kDeviceColumns = {{L"Port", 50}, {L"Model", 110}, {L"Serial number", 150}};
const std::vector<ColumnDefinition> kLogColumns = {{L"Registered message", 400}};

void Place(HWND hWnd, int x, int y, int cx, int cy) {
    // In a small window the computed sizes can fall below zero; they are then taken as 0.
    SetWindowPos(hWnd, nullptr, x, y, cx > 0 ? cx : 0, cy > 0 ? cy : 0, SWP_NOZORDER | SWP_NOACTIVATE);
}

}  // namespace

HWND CMainControls::Child(const wchar_t* pszClass, const wchar_t* pszText, DWORD dwStyle, int nId, DWORD dwExStyle) {
    HWND hWnd = CreateWindowExW(dwExStyle, pszClass, pszText, WS_CHILD | WS_VISIBLE | dwStyle, 0, 0, 0, 0, m_hParent,
                                reinterpret_cast<HMENU>(static_cast<INT_PTR>(nId)), nullptr, nullptr);
    // A control starts with the system font, so each one gets the shared font, which m_font must
    // keep alive as long as the controls use it.
    if (hWnd) SendMessageW(hWnd, WM_SETFONT, reinterpret_cast<WPARAM>(m_font.Get()), FALSE);
    return hWnd;
}

bool CMainControls::Create(HWND hParent) {
    m_hParent = hParent;
    HDC dc = GetDC(hParent);
    m_nDpi = GetDeviceCaps(dc, LOGPIXELSY);
    // The text height depends on the selected font, so the font is selected for measuring and the
    // old one put back before the DC is released.
    HGDIOBJ old = SelectObject(dc, m_font.Get());
    TEXTMETRICW tm{};
    GetTextMetricsW(dc, &tm);
    SelectObject(dc, old);
    ReleaseDC(hParent, dc);
    // With a text height of 15 at 96 dots per inch a line is 21 pixels high.
    m_nLine = tm.tmHeight + Scaled(6);

    bool ok = true;
    // Remembers any failure while creation goes on, so one test at the end is enough and the lists
    // keep their full length.
    auto made = [&ok](HWND h) {
        ok = ok && h;
        return h;
    };
    m_hPhoneBox = made(Child(WC_BUTTONW, L"Connected phone", BS_GROUPBOX));
    for (const PhoneField& field : kPhoneFields)
        m_fields.push_back({made(Child(WC_STATICW, field.label, SS_LEFT)),
                            made(Child(WC_STATICW, L"", SS_LEFT | SS_NOPREFIX | SS_ENDELLIPSIS, field.id))});
    m_hDevicesLabel = made(Child(WC_STATICW, L"Attached &devices:", SS_LEFT));
    m_hDevices = made(CreateReportList(hParent, kIdDevices, kDeviceColumns, m_nDpi, m_font.Get()));
    // One button for each command in the order of AgentCommands(), which EnableCommands relies on.
    for (const AgentCommand& command : AgentCommands())
        m_commands.push_back(made(Child(WC_BUTTONW, command.label, WS_TABSTOP | BS_PUSHBUTTON, command.id)));
    m_hProgress = made(Child(PROGRESS_CLASSW, L"", PBS_SMOOTH, kIdProgress));
    m_hTabs = made(Child(WC_TABCONTROLW, L"", WS_TABSTOP | TCS_TABS, kIdTabs));
    for (int i = 0; i < kViewCount; ++i) {
        // The same index i gives the tab's position, the table's place in m_tables and its id,
        // kIdFirstTable + i. ShowRows and ShowSelectedTab depend on this.
        const TableView& view = ViewOf(static_cast<ViewKind>(i));
        TCITEMW item{};
        item.mask = TCIF_TEXT;
        item.pszText = const_cast<wchar_t*>(view.title);
        SendMessageW(m_hTabs, TCM_INSERTITEMW, i, reinterpret_cast<LPARAM>(&item));
        m_tables.push_back(made(CreateReportList(hParent, kIdFirstTable + i, view.columns, m_nDpi, m_font.Get())));
    }
    m_hLogLabel = made(Child(WC_STATICW, L"Message &log:", SS_LEFT));
    m_hLog = made(CreateReportList(hParent, kIdMessageLog, kLogColumns, m_nDpi, m_font.Get()));
    m_hStatus = made(Child(STATUSCLASSNAMEW, L"", SBARS_SIZEGRIP, kIdStatus));
    if (!ok) return false;
    // All tables are created visible, so the unselected ones are hidden here.
    ShowSelectedTab();
    return true;
}

void CMainControls::Layout() {
    RECT client;
    GetClientRect(m_hParent, &client);
    const int width = client.right, height = client.bottom;
    const int m = Scaled(8);

    // A status bar sets its own place and height on WM_SIZE, so it is told first and its height
    // measured afterwards.
    SendMessageW(m_hStatus, WM_SIZE, 0, 0);
    RECT status;
    GetWindowRect(m_hStatus, &status);
    const int bottom = height - (status.bottom - status.top);

    // The phone's panel on the left, the devices on the right.
    const int panelTop = m, panelHeight = m_nLine * static_cast<int>(m_fields.size()) + Scaled(28);
    // Three margins are taken off and the rest is halved: a client width of 904 at 96 dots per
    // inch gives (904 - 24) / 2 = 440 for each side.
    const int panelWidth = (width - 3 * m) / 2;
    Place(m_hPhoneBox, m, panelTop, panelWidth, panelHeight);
    const int labelWidth = Scaled(90);
    for (size_t i = 0; i < m_fields.size(); ++i) {
        const int y = panelTop + Scaled(20) + static_cast<int>(i) * m_nLine;
        Place(m_fields[i].label, m + Scaled(10), y, labelWidth, m_nLine);
        Place(m_fields[i].value, m + Scaled(14) + labelWidth, y, panelWidth - labelWidth - Scaled(24), m_nLine);
    }
    const int devicesLeft = 2 * m + panelWidth, devicesWidth = width - devicesLeft - m;
    Place(m_hDevicesLabel, devicesLeft, panelTop, devicesWidth, m_nLine);
    Place(m_hDevices, devicesLeft, panelTop + m_nLine, devicesWidth, panelHeight - m_nLine);

    // The commands in a row, the progress bar after them.
    const int commandsTop = panelTop + panelHeight + m, buttonHeight = Scaled(26), buttonWidth = Scaled(104);
    int x = m;
    for (HWND button : m_commands) {
        Place(button, x, commandsTop, buttonWidth, buttonHeight);
        x += buttonWidth + Scaled(6);
    }
    // The bar gets what the buttons leave of the row; Place makes it 0 wide when they leave
    // nothing.
    Place(m_hProgress, x + Scaled(6), commandsTop + Scaled(3), width - x - Scaled(6) - m, buttonHeight - Scaled(6));

    // The message log above the status bar; the tables fill the rest.
    const int logHeight = Scaled(110);
    const int logTop = bottom - m - logHeight;
    Place(m_hLogLabel, m, logTop - m_nLine, width - 2 * m, m_nLine);
    Place(m_hLog, m, logTop, width - 2 * m, logHeight);
    RECT log;
    GetClientRect(m_hLog, &log);
    // Room for a vertical scroll bar is kept free, so that its appearance does not bring up a
    // horizontal one.
    SendMessageW(m_hLog, LVM_SETCOLUMNWIDTH, 0, log.right - GetSystemMetrics(SM_CXVSCROLL));

    const int tabsTop = commandsTop + buttonHeight + m;
    RECT tab{};
    // The strip's height follows from the first tab's rectangle. The tab control covers just the
    // strip, and the tables lie below it as its siblings, not its children.
    SendMessageW(m_hTabs, TCM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&tab));
    const int tabsHeight = tab.bottom + Scaled(2);
    Place(m_hTabs, m, tabsTop, width - 2 * m, tabsHeight);
    // All tables get the same rectangle, since ShowSelectedTab leaves only one of them visible.
    for (HWND table : m_tables)
        Place(table, m, tabsTop + tabsHeight, width - 2 * m, logTop - m_nLine - m - tabsTop - tabsHeight);
}

void CMainControls::ShowPhone(bool bOnline, const CurrentPhoneInfo& info) {
    CString port;
    if (bOnline) port.Format(L"%u", info.nPort);
    // In the order of kPhoneFields. Family and support are asked of the current phone, not taken
    // from info, and only when online.
    const CString values[] = {bOnline ? info.strModel : CString(L"(no phone connected)"),
                              bOnline ? info.strSN : CString(),
                              bOnline ? info.strDevice : CString(),
                              port,
                              bOnline ? FamilyName() : CString(),
                              bOnline ? SupportSummary() : CString()};
    for (size_t i = 0; i < m_fields.size(); ++i) SetWindowTextW(m_fields[i].value, values[i]);
}

void CMainControls::ShowDevices(const Rows& rows) { SetListRows(m_hDevices, rows); }

void CMainControls::ShowRows(ViewKind eKind, const Rows& rows) { SetListRows(m_tables[static_cast<int>(eKind)], rows); }

void CMainControls::AddMessage(const CString& strLine) { AppendListRow(m_hLog, {strLine}); }

void CMainControls::SetProgress(unsigned nDone, unsigned nAll) {
    // The range is set before the position, because the bar limits a position to its current
    // range.
    SendMessageW(m_hProgress, PBM_SETRANGE32, 0, static_cast<LPARAM>(nAll));
    SendMessageW(m_hProgress, PBM_SETPOS, nDone, 0);
}

void CMainControls::SetStatus(const CString& strText) {
    SendMessageW(m_hStatus, SB_SETTEXTW, 0, reinterpret_cast<LPARAM>(static_cast<const wchar_t*>(strText)));
}

void CMainControls::EnableCommands(bool bOnline) {
    const std::vector<AgentCommand>& commands = AgentCommands();
    // supported() is asked only when online, as && stops at a false bOnline.
    for (size_t i = 0; i < commands.size(); ++i) EnableWindow(m_commands[i], bOnline && commands[i].supported());
}

void CMainControls::ShowSelectedTab() {
    // With no tab selected the message returns -1, which matches no table, so all are hidden.
    const int selected = static_cast<int>(SendMessageW(m_hTabs, TCM_GETCURSEL, 0, 0));
    for (size_t i = 0; i < m_tables.size(); ++i)
        ShowWindow(m_tables[i], static_cast<int>(i) == selected ? SW_SHOWNA : SW_HIDE);
}

}  // namespace demo
