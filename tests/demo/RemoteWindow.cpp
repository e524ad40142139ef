/*
 * Reads the texts, list rows and progress of another process's window, so that a test can compare
 * them with what a user would see. Find must succeed first, since it stores the window in which
 * the controls are looked up. List and status texts travel through a buffer allocated in the other
 * process: the control fills it there, and the reader copies it back.
 */
#include "RemoteWindow.h"

#include "support/Wait.h"

#include <commctrl.h>

namespace demo_testing {

namespace {

// Memory in the other process, freed at the end of the scope.
class RemoteBuffer {
public:
    RemoteBuffer(HANDLE hProcess, size_t nBytes)
        : m_hProcess(hProcess), m_p(VirtualAllocEx(hProcess, nullptr, nBytes, MEM_COMMIT, PAGE_READWRITE)) {}
    ~RemoteBuffer() {
        // MEM_RELEASE demands a size of 0 and frees the whole allocation.
        if (m_p) VirtualFreeEx(m_hProcess, m_p, 0, MEM_RELEASE);
    }
    RemoteBuffer(const RemoteBuffer&) = delete;
    RemoteBuffer& operator=(const RemoteBuffer&) = delete;

    // The address is valid only in the other process. Here it serves for arithmetic and as a
    // message parameter and must not be dereferenced.
    BYTE* Get() const { return static_cast<BYTE*>(m_p); }
    LPARAM Param() const { return reinterpret_cast<LPARAM>(m_p); }
    bool Write(size_t offset, const void* data, size_t n) const {
        return m_p && WriteProcessMemory(m_hProcess, Get() + offset, data, n, nullptr);
    }
    bool Read(size_t offset, void* data, size_t n) const {
        return m_p && ReadProcessMemory(m_hProcess, Get() + offset, data, n, nullptr);
    }

private:
    HANDLE m_hProcess;
    void* m_p;
};

constexpr int kMaxText = 512;

// Forces a terminator into the last element, so data() ends inside the vector even if the text
// filled it. The vector must not be empty.
std::wstring Terminated(std::vector<wchar_t>& text) {
    text.back() = L'\0';
    return text.data();
}

struct WindowSearch {
    DWORD id;
    std::wstring title;
    HWND found;
};

BOOL CALLBACK MatchWindow(HWND hWnd, LPARAM p) {
    WindowSearch& s = *reinterpret_cast<WindowSearch*>(p);
    DWORD id = 0;
    GetWindowThreadProcessId(hWnd, &id);
    wchar_t title[256] = {};
    GetWindowTextW(hWnd, title, 256);
    // The title has to start with the wanted text, so L"Demo" would accept "Demo - busy" but not
    // "My Demo". TRUE continues the enumeration and FALSE ends it at the first match.
    if (id != s.id || !IsWindowVisible(hWnd) || std::wstring(title).rfind(s.title, 0) != 0) return TRUE;
    s.found = hWnd;
    return FALSE;
}

}  // namespace

bool RemoteWindow::Find(const wchar_t* pszTitle, DWORD timeoutMs) {
    WindowSearch search{m_nProcessId, pszTitle, nullptr};
    testing_support::WaitUntil(
        [&] {
            EnumWindows(&MatchWindow, reinterpret_cast<LPARAM>(&search));
            return search.found != nullptr;
        },
        timeoutMs);
    m_hWnd = search.found;
    return m_hWnd != nullptr;
}

std::wstring RemoteWindow::Text(int nId) const {
    std::vector<wchar_t> text(kMaxText, L'\0');
    GetWindowTextW(Control(nId), text.data(), kMaxText);
    return Terminated(text);
}

int RemoteWindow::ListCount(int nId) const {
    return static_cast<int>(SendMessageW(Control(nId), LVM_GETITEMCOUNT, 0, 0));
}

std::wstring RemoteWindow::ListText(HWND hList, int nRow, int nColumn) const {
    RemoteBuffer buffer(m_hProcess, sizeof(LVITEMW) + kMaxText * sizeof(wchar_t));
    LVITEMW item{};
    item.iSubItem = nColumn;
    // The text area follows the LVITEMW in the same block. This pointer is read by the control, so
    // it has to be an address of its process.
    item.pszText = reinterpret_cast<wchar_t*>(buffer.Get() + sizeof(LVITEMW));
    item.cchTextMax = kMaxText;
    std::vector<wchar_t> text(kMaxText, L'\0');
    if (!buffer.Write(0, &item, sizeof item)) return L"<no memory in the window's process>";
    SendMessageW(hList, LVM_GETITEMTEXTW, nRow, buffer.Param());
    buffer.Read(sizeof(LVITEMW), text.data(), text.size() * sizeof(wchar_t));
    return Terminated(text);
}

TextRows RemoteWindow::ListRows(int nId, int nColumns) const {
    TextRows rows;
    const HWND list = Control(nId);
    for (int r = 0, n = ListCount(nId); r < n; ++r) {
        rows.emplace_back();
        for (int c = 0; c < nColumns; ++c) rows.back().push_back(ListText(list, r, c));
    }
    return rows;
}

std::wstring RemoteWindow::StatusText(int nId) const {
    RemoteBuffer buffer(m_hProcess, kMaxText * sizeof(wchar_t));
    const HWND status = Control(nId);
    // SB_GETTEXTW takes no buffer size, so the length is checked beforehand: 511 characters fit
    // with their terminator, 512 do not.
    if (LOWORD(SendMessageW(status, SB_GETTEXTLENGTHW, 0, 0)) >= kMaxText) return L"<status text too long>";
    std::vector<wchar_t> text(kMaxText, L'\0');
    SendMessageW(status, SB_GETTEXTW, 0, buffer.Param());
    buffer.Read(0, text.data(), text.size() * sizeof(wchar_t));
    return Terminated(text);
}

int RemoteWindow::ProgressEnd(int nId) const {
    // FALSE asks for the upper limit of the range; TRUE would give the lower one.
    return static_cast<int>(SendMessageW(Control(nId), PBM_GETRANGE, FALSE, 0));
}

int RemoteWindow::ProgressPosition(int nId) const {
    return static_cast<int>(SendMessageW(Control(nId), PBM_GETPOS, 0, 0));
}

}  // namespace demo_testing
