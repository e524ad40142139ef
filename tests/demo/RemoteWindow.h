// The main window of another process, read and driven from a test as a person's tools
// would: found among the desktop's windows, its controls by their ids, the messages
// Wine carries between processes, and a buffer in the other process's memory for the
// messages that pass a pointer.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace demo_testing {

using TextRows = std::vector<std::vector<std::wstring>>;

class RemoteWindow {
public:
    // hProcess: the other process, with the rights to read and write its memory.
    RemoteWindow(HANDLE hProcess, DWORD nProcessId) : m_hProcess(hProcess), m_nProcessId(nProcessId) {}

    // Waits until the process shows a top-level window whose title starts so.
    bool Find(const wchar_t* pszTitle, DWORD timeoutMs);
    HWND Handle() const { return m_hWnd; }
    HWND Control(int nId) const { return GetDlgItem(m_hWnd, nId); }

    std::wstring Text(int nId) const;
    bool Enabled(int nId) const { return IsWindowEnabled(Control(nId)) != FALSE; }
    // Brings the window to the front.
    void Raise() const { SetForegroundWindow(m_hWnd); }
    // Brings the window to the front, as a click would, and clicks the button; returns
    // once the window handled the click.
    void Click(int nId) const {
        Raise();
        SendMessageW(Control(nId), BM_CLICK, 0, 0);
    }

    // Every row of a report list view, one text per column (nColumns of them).
    TextRows ListRows(int nId, int nColumns) const;
    int ListCount(int nId) const;
    std::wstring StatusText(int nId) const;
    // The progress bar's upper limit and position.
    int ProgressEnd(int nId) const;
    int ProgressPosition(int nId) const;

private:
    std::wstring ListText(HWND hList, int nRow, int nColumn) const;

    HANDLE m_hProcess;
    DWORD m_nProcessId;
    HWND m_hWnd = nullptr;
};

}  // namespace demo_testing
