// A hook on one window's procedure: it sees each message of the window before the
// window's own procedure does and passes the message on unless it handles it.
#pragma once

#include <windows.h>

#include <functional>

class CXTWndHook {
public:
    // Returns true when it handled the message, with the window's answer in rResult;
    // false passes the message on to the window's procedure.
    using Handler = std::function<bool(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& rResult)>;

    CXTWndHook() noexcept = default;
    // Unhooks the window. Like hooking, it must run on the window's thread.
    ~CXTWndHook();
    CXTWndHook(const CXTWndHook&) = delete;
    CXTWndHook& operator=(const CXTWndHook&) = delete;

    // Hooks hWnd, after unhooking the window held before. Only a window of the calling
    // thread can be hooked: false, with nothing hooked, for any other handle. Several
    // hooks may hold one window and may be unhooked in any order. The handler must not
    // hook, unhook or destroy this object while it runs.
    bool HookWindow(HWND hWnd, Handler handler);
    // Takes this hook out of the window's chain; nothing when no window is hooked.
    // A window that is destroyed unhooks itself.
    void UnhookWindow();
    HWND GetHookedWindow() const noexcept { return m_hWnd; }

private:
    static LRESULT CALLBACK HookProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR uIdSubclass,
                                     DWORD_PTR dwRefData);

    HWND m_hWnd = nullptr;
    Handler m_handler;
};
