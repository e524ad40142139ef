/*
 * Ties C++ objects to Win32 windows and turns window messages into calls on those objects.
 * AfxWndProc looks the handle up in a process-wide map, and AfxCallWndProc runs the object's
 * WindowProc, which tries the message map and then falls back to the previous window procedure or
 * the system default. A window enters the map through Attach or through its first message during
 * CreateEx, and leaves it on WM_NCDESTROY, Detach or destruction of the object. For a handle
 * without an object, FromHandle makes a temporary wrapper that belongs to the calling thread.
 */
#include "afxwin.h"

#include <cwchar>
#include <map>

IMPLEMENT_DYNCREATE(CWnd, CCmdTarget)

BEGIN_MESSAGE_MAP(CWnd, CCmdTarget)
END_MESSAGE_MAP()

namespace {
// Handle to window object, for every thread of the process.
class HandleMap {
public:
    HandleMap() { InitializeCriticalSection(&m_lock); }
    // A second Set for the same handle replaces the object stored before.
    void Set(HWND h, CWnd* p) {
        Locked([&] { m_map[h] = p; });
    }
    void Remove(HWND h) {
        Locked([&] { m_map.erase(h); });
    }
    // The lock covers the lookup only, not the use of the returned object, so callers must know
    // that the object outlives their use of it.
    CWnd* Find(HWND h) {
        CWnd* p = nullptr;
        Locked([&] {
            auto it = m_map.find(h);
            if (it != m_map.end()) p = it->second;
        });
        return p;
    }

private:
    template <class F>
    void Locked(F f) {
        EnterCriticalSection(&m_lock);
        f();
        LeaveCriticalSection(&m_lock);
    }
    CRITICAL_SECTION m_lock;
    std::map<HWND, CWnd*> m_map;
};

// Built on first use, so a window created during static initialization already finds the map
// ready.
HandleMap& Handles() {
    static HandleMap map;
    return map;
}

// Window objects that FromHandle made for windows without one, per thread.
class TempMap {
public:
    // Runs at thread exit, so wrappers that were never cleared are freed with their thread.
    ~TempMap() { Clear(); }
    CWnd* Find(HWND h) const {
        auto it = m_map.find(h);
        return it == m_map.end() ? nullptr : it->second;
    }
    // Sets m_hWnd directly instead of calling Attach: the wrapper must stay out of the
    // process-wide map, or FromHandlePermanent would report it as a real window object.
    CWnd* Add(HWND h) {
        CWnd* p = new CWnd;
        p->m_hWnd = h;
        m_map[h] = p;
        return p;
    }
    void Clear() {
        for (auto& entry : m_map) {
            entry.second->m_hWnd = nullptr;  // the window is not the object's to destroy
            delete entry.second;
        }
        m_map.clear();
    }

private:
    std::map<HWND, CWnd*> m_map;
};
thread_local TempMap t_tempMap;

// The object whose window this thread is creating: its first messages arrive
// before CreateWindowEx returns the handle.
thread_local CWnd* t_pWndInit = nullptr;
}  // namespace

// Delivers one message to the object and keeps it in m_pCurrentMsg meanwhile, where Default finds
// it.
LRESULT AfxCallWndProc(CWnd* pWnd, HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
    MSG msg = {hWnd, message, wParam, lParam, 0, {0, 0}};
    // A handler may cause another message to the same object before it returns. Restoring the
    // outer message afterwards lets the outer handler still call Default with its own parameters.
    const MSG* previous = pWnd->m_pCurrentMsg;
    pWnd->m_pCurrentMsg = &msg;
    LRESULT result = pWnd->WindowProc(message, wParam, lParam);
    pWnd->m_pCurrentMsg = previous;
    // The last message a window receives: here the object and the handle part, after the handlers
    // have run with m_hWnd still valid.
    if (message == WM_NCDESTROY) {
        WNDPROC super = pWnd->m_pfnSuper;
        Handles().Remove(hWnd);
        pWnd->m_hWnd = nullptr;
        pWnd->m_pfnSuper = nullptr;
        if (super) SetWindowLongPtrW(hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(super));
        // Must stay the last use of pWnd, since an override may delete the object; the result is
        // already in a local.
        pWnd->PostNcDestroy();
    }
    return result;
}

LRESULT CALLBACK CWnd::AfxWndProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
    CWnd* pWnd = Handles().Find(hWnd);
    // An unknown handle while CreateEx is under way is the window being created. Clearing
    // t_pWndInit at once keeps a window created from inside a handler from being taken for the
    // same object.
    if (!pWnd && t_pWndInit) {
        pWnd = t_pWndInit;
        t_pWndInit = nullptr;
        pWnd->m_hWnd = hWnd;
        Handles().Set(hWnd, pWnd);
    }
    if (!pWnd) return ::DefWindowProcW(hWnd, message, wParam, lParam);
    return AfxCallWndProc(pWnd, hWnd, message, wParam, lParam);
}

// "Afx:", four handles of up to 16 hexadecimal digits and a 32-bit style, with their colons.
constexpr size_t kClassNameChars = 4 + 4 * 16 + 8 + 4 + 1;

// Builds the class name from the arguments, so equal arguments give the same name and the same
// pointer. Style 3 with instance 0x400000 and null handles gives "Afx:400000:3:0:0:0". Returns
// null when registration fails or when 64 different classes are already stored.
LPCWSTR AfxRegisterWndClass(UINT nClassStyle, HCURSOR hCursor, HBRUSH hbrBackground, HICON hIcon) {
    // Class names live as long as the process: callers keep the pointer.
    static struct Classes {
        Classes() { InitializeCriticalSection(&lock); }
        CRITICAL_SECTION lock;
        wchar_t names[64][kClassNameChars];
        LONG used = 0;
    } classes;
    auto& names = classes.names;
    LONG& used = classes.used;
    CRITICAL_SECTION& lock = classes.lock;
    wchar_t name[kClassNameChars];
    // Handles at their full width, which is 64 bits in the 64-bit build.
    auto hex = [](const void* handle) { return static_cast<unsigned long long>(reinterpret_cast<UINT_PTR>(handle)); };
    swprintf(name, kClassNameChars, L"Afx:%llx:%x:%llx:%llx:%llx", hex(AfxGetInstanceHandle()), nClassStyle,
             hex(hCursor), hex(hbrBackground), hex(hIcon));
    // Held across search, registration and storing, so two threads asking for the same class
    // cannot both add it.
    EnterCriticalSection(&lock);
    LPCWSTR result = nullptr;
    for (LONG i = 0; i < used && !result; ++i)
        if (lstrcmpW(names[i], name) == 0) result = names[i];
    if (!result && used < 64) {
        WNDCLASSW wc{};
        wc.style = nClassStyle;
        wc.lpfnWndProc = &CWnd::AfxWndProc;
        wc.hInstance = AfxGetInstanceHandle();
        wc.hCursor = hCursor;
        wc.hbrBackground = hbrBackground;
        wc.hIcon = hIcon;
        wc.lpszClassName = name;
        // A class that already exists under this name was made from the same values, so it counts
        // as success.
        if (RegisterClassW(&wc) || GetLastError() == ERROR_CLASS_ALREADY_EXISTS) {
            lstrcpyW(names[used], name);
            result = names[used++];
        }
    }
    LeaveCriticalSection(&lock);
    return result;
}

CWnd::CWnd() : m_hWnd(nullptr), m_pfnSuper(nullptr), m_pCurrentMsg(nullptr) {}

// Unmapping and restoring the procedure come before DestroyWindow, so that the destruction
// messages do not reach an object whose derived parts are already gone. PostNcDestroy is therefore
// not called on this path.
CWnd::~CWnd() {
    if (m_hWnd) {
        // The object goes before its window: the window falls back to default handling.
        Handles().Remove(m_hWnd);
        if (m_pfnSuper) SetWindowLongPtrW(m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(m_pfnSuper));
        HWND hWnd = m_hWnd;
        m_hWnd = nullptr;
        ::DestroyWindow(hWnd);
    }
}

CWnd* PASCAL CWnd::FromHandlePermanent(HWND hWnd) { return hWnd ? Handles().Find(hWnd) : nullptr; }

// The permanent map is asked first, so a real window object wins over a wrapper made earlier for
// the same handle. A wrapper is valid only until this thread calls DeleteTempMap or ends, so its
// pointer must not be stored.
CWnd* PASCAL CWnd::FromHandle(HWND hWnd) {
    if (!hWnd) return nullptr;
    if (CWnd* p = FromHandlePermanent(hWnd)) return p;
    if (CWnd* p = t_tempMap.Find(hWnd)) return p;
    return t_tempMap.Add(hWnd);
}

void PASCAL CWnd::DeleteTempMap() { t_tempMap.Clear(); }

// Only records the pairing; the window procedure stays as it is. Use SubclassWindow to receive the
// messages of a window whose class is not the framework's.
BOOL CWnd::Attach(HWND hWndNew) {
    if (m_hWnd || !hWndNew) return FALSE;
    m_hWnd = hWndNew;
    Handles().Set(hWndNew, this);
    return TRUE;
}

HWND CWnd::Detach() {
    HWND hWnd = m_hWnd;
    if (hWnd) Handles().Remove(hWnd);
    m_hWnd = nullptr;
    return hWnd;
}

// Attaches before swapping the procedure, so that AfxWndProc finds this object from the first
// message it receives.
BOOL CWnd::SubclassWindow(HWND hWnd) {
    if (!Attach(hWnd)) return FALSE;
    m_pfnSuper = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&CWnd::AfxWndProc)));
    // SetWindowLongPtrW returns the previous procedure, or zero on failure; the pairing is then
    // undone.
    if (!m_pfnSuper) {
        Detach();
        return FALSE;
    }
    return TRUE;
}

// The procedure is put back while m_hWnd is still set, because Detach clears it. The window lives
// on and its handle goes back to the caller.
HWND CWnd::UnsubclassWindow() {
    if (m_pfnSuper) SetWindowLongPtrW(m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(m_pfnSuper));
    m_pfnSuper = nullptr;
    return Detach();
}

BOOL CWnd::CreateEx(DWORD dwExStyle, LPCWSTR lpszClassName, LPCWSTR lpszWindowName, DWORD dwStyle, int x, int y,
                    int nWidth, int nHeight, HWND hWndParent, HMENU nIDorHMenu, LPVOID lpParam) {
    if (m_hWnd) return FALSE;
    if (!lpszClassName) lpszClassName = AfxRegisterWndClass(0);
    t_pWndInit = this;
    HWND hWnd = CreateWindowExW(dwExStyle, lpszClassName, lpszWindowName, dwStyle, x, y, nWidth, nHeight, hWndParent,
                                nIDorHMenu, AfxGetInstanceHandle(), lpParam);
    // A class with its own procedure, such as "EDIT", never takes the pointer, and neither may a
    // failed creation; left set, it would claim the next unknown window of this thread.
    t_pWndInit = nullptr;
    // For a framework class the first message has already set m_hWnd, so this is skipped. For
    // "EDIT" it is still null, and since routing starts only now, OnCreate does not run for such a
    // window.
    if (hWnd && !m_hWnd) {
        // A class whose procedure is not the framework's: route it through this object.
        SubclassWindow(hWnd);
    }
    return hWnd != nullptr;
}

BOOL CWnd::CreateMessageOnly(LPCWSTR lpszWindowName) {
    return CreateEx(0, AfxRegisterWndClass(0), lpszWindowName, 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr);
}

BOOL CWnd::DestroyWindow() { return m_hWnd && ::DestroyWindow(m_hWnd); }

LRESULT CWnd::SendMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    return ::SendMessageW(m_hWnd, message, wParam, lParam);
}
BOOL CWnd::PostMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    return ::PostMessageW(m_hWnd, message, wParam, lParam);
}
BOOL CWnd::ShowWindow(int nCmdShow) { return ::ShowWindow(m_hWnd, nCmdShow); }
void CWnd::UpdateWindow() { ::UpdateWindow(m_hWnd); }
// Needs a window: given a null handle, InvalidateRect redraws all windows instead of none.
void CWnd::Invalidate(BOOL bErase) { ::InvalidateRect(m_hWnd, nullptr, bErase); }
void CWnd::SetWindowText(LPCWSTR lpszString) { ::SetWindowTextW(m_hWnd, lpszString); }
void CWnd::GetWindowText(CString& rString) const {
    // The reported length may exceed the real text, so it only sizes the buffer. For 5 characters,
    // 6 are passed to leave room for the terminator.
    int n = ::GetWindowTextLengthW(m_hWnd);
    ::GetWindowTextW(m_hWnd, rString.GetBufferSetLength(n), n + 1);
    // Sets the string's length from the terminator actually written.
    rString.ReleaseBuffer();
}
int CWnd::GetWindowText(LPTSTR lpszStringBuf, int nMaxCount) const {
    return ::GetWindowTextW(m_hWnd, lpszStringBuf, nMaxCount);
}
int CWnd::GetWindowTextLength() const { return ::GetWindowTextLengthW(m_hWnd); }
CWnd* CWnd::GetDlgItem(int nID) const { return FromHandle(::GetDlgItem(m_hWnd, nID)); }
int CWnd::GetDlgCtrlID() const { return ::GetDlgCtrlID(m_hWnd); }
void CWnd::SetDlgItemText(int nID, LPCTSTR lpszString) { ::SetDlgItemTextW(m_hWnd, nID, lpszString); }
// A missing control leaves the string empty and returns 0.
int CWnd::GetDlgItemText(int nID, CString& rString) const {
    rString.Empty();
    CWnd* pItem = GetDlgItem(nID);
    if (pItem) pItem->GetWindowText(rString);
    return rString.GetLength();
}
int CWnd::GetDlgItemText(int nID, LPTSTR lpStr, int nMaxCount) const {
    return static_cast<int>(::GetDlgItemTextW(m_hWnd, nID, lpStr, nMaxCount));
}
void CWnd::SetDlgItemInt(int nID, UINT nValue, BOOL bSigned) { ::SetDlgItemInt(m_hWnd, nID, nValue, bSigned); }
UINT CWnd::GetDlgItemInt(int nID, BOOL* lpTrans, BOOL bSigned) const {
    return ::GetDlgItemInt(m_hWnd, nID, lpTrans, bSigned);
}
CWnd* CWnd::GetParent() const { return FromHandle(::GetParent(m_hWnd)); }
void CWnd::GetWindowRect(LPRECT lpRect) const { ::GetWindowRect(m_hWnd, lpRect); }
void CWnd::GetClientRect(LPRECT lpRect) const { ::GetClientRect(m_hWnd, lpRect); }
void CWnd::MoveWindow(int x, int y, int nWidth, int nHeight, BOOL bRepaint) {
    ::MoveWindow(m_hWnd, x, y, nWidth, nHeight, bRepaint);
}
void CWnd::MoveWindow(LPCRECT lpRect, BOOL bRepaint) {
    // Turns edges into a size: left 10, top 20, right 110, bottom 70 becomes 100 by 50 at (10,
    // 20).
    MoveWindow(lpRect->left, lpRect->top, lpRect->right - lpRect->left, lpRect->bottom - lpRect->top, bRepaint);
}
BOOL CWnd::EnableWindow(BOOL bEnable) { return ::EnableWindow(m_hWnd, bEnable); }
BOOL CWnd::IsWindowEnabled() const { return ::IsWindowEnabled(m_hWnd); }
BOOL CWnd::IsWindowVisible() const { return ::IsWindowVisible(m_hWnd); }
UINT_PTR CWnd::SetTimer(UINT_PTR nIDEvent, UINT nElapse, TIMERPROC lpfnTimer) {
    return ::SetTimer(m_hWnd, nIDEvent, nElapse, lpfnTimer);
}
BOOL CWnd::KillTimer(UINT_PTR nIDEvent) { return ::KillTimer(m_hWnd, nIDEvent); }

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    LRESULT result = 0;
    if (!OnWndMsg(message, wParam, lParam, &result)) result = DefWindowProc(message, wParam, lParam);
    return result;
}

// Returns TRUE only when a handler took the message, and writes *pResult only then; on FALSE,
// WindowProc passes the message to DefWindowProc.
BOOL CWnd::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    if (message == WM_COMMAND) {
        // The low word is the command or control ID and the high word the notification code:
        // wParam 0x00010064 is ID 100 with code 1.
        if (OnCmdMsg(LOWORD(wParam), HIWORD(wParam))) {
            *pResult = 0;
            return TRUE;
        }
        return FALSE;
    }
    const AFX_MSGMAP_ENTRY* e = AfxFindMessageEntry(GetMessageMap(), message, 0, 0);
    if (!e) return FALSE;
    // The map stores handlers of differing signatures as one generic member pointer. The signature
    // code picks the type to call it through, so it must match the handler's real declaration.
    union {
        AFX_PMSG generic;
        LRESULT (CWnd::*lwl)(WPARAM, LPARAM);
        void (CWnd::*vv)();
        void (CWnd::*vw)(UINT_PTR);
        int (CWnd::*is)(LPCREATESTRUCT);
    } u;
    u.generic = e->pfn;
    // An entry for message 0xC000 is called with both parameters, whatever its nSig holds.
    UINT_PTR sig = e->nMessage == 0xC000 ? static_cast<UINT_PTR>(AfxSig_lwl) : e->nSig;
    // Stays 0 for handlers that return nothing.
    LRESULT result = 0;
    switch (sig) {
    case AfxSig_lwl: result = (this->*u.lwl)(wParam, lParam); break;
    case AfxSig_vv: (this->*u.vv)(); break;
    case AfxSig_vw: (this->*u.vw)(static_cast<UINT_PTR>(wParam)); break;
    // The int widens with its sign, so a handler returning -1 for WM_CREATE makes the creation
    // fail.
    case AfxSig_is: result = (this->*u.is)(reinterpret_cast<LPCREATESTRUCT>(lParam)); break;
    default: return FALSE;
    }
    *pResult = result;
    return TRUE;
}

LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    // A subclassed window must go on to its former procedure, or a standard control would lose its
    // own behaviour.
    if (m_pfnSuper) return ::CallWindowProcW(m_pfnSuper, m_hWnd, message, wParam, lParam);
    return ::DefWindowProcW(m_hWnd, message, wParam, lParam);
}

// Repeats the message as it arrived, so changes a handler made to its own arguments have no effect
// here. Outside message handling it does nothing and returns 0.
LRESULT CWnd::Default() {
    if (!m_pCurrentMsg) return 0;
    return DefWindowProc(m_pCurrentMsg->message, m_pCurrentMsg->wParam, m_pCurrentMsg->lParam);
}

// Called once the window is gone and m_hWnd is null; an object on the heap can override it to
// delete itself.
void CWnd::PostNcDestroy() {}
// This and the handlers below ignore their arguments because Default takes them from the stored
// message. Calling them from an override gives the same outcome as having no handler; for OnClose
// the system default destroys the window.
int CWnd::OnCreate(LPCREATESTRUCT) { return static_cast<int>(Default()); }
void CWnd::OnDestroy() { Default(); }
void CWnd::OnClose() { Default(); }
void CWnd::OnPaint() { Default(); }
void CWnd::OnTimer(UINT_PTR) { Default(); }
