#include "XTWndHook.h"

#include <commctrl.h>

#include <utility>

CXTWndHook::~CXTWndHook() { UnhookWindow(); }

bool CXTWndHook::HookWindow(HWND hWnd, Handler handler) {
    UnhookWindow();
    if (!hWnd || !IsWindow(hWnd) || GetWindowThreadProcessId(hWnd, nullptr) != GetCurrentThreadId()) return false;
    m_handler = std::move(handler);
    // The object's address tells its entry in the window's chain from other hooks.
    const UINT_PTR id = reinterpret_cast<UINT_PTR>(this);
    if (!SetWindowSubclass(hWnd, &CXTWndHook::HookProc, id, reinterpret_cast<DWORD_PTR>(this))) {
        m_handler = nullptr;
        return false;
    }
    m_hWnd = hWnd;
    return true;
}

void CXTWndHook::UnhookWindow() {
    if (!m_hWnd) return;
    RemoveWindowSubclass(m_hWnd, &CXTWndHook::HookProc, reinterpret_cast<UINT_PTR>(this));
    m_hWnd = nullptr;
}

LRESULT CALLBACK CXTWndHook::HookProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                      DWORD_PTR dwRefData) {
    CXTWndHook* hook = reinterpret_cast<CXTWndHook*>(dwRefData);
    LRESULT result = 0;
    if (!hook->m_handler || !hook->m_handler(message, wParam, lParam, result))
        result = DefSubclassProc(hWnd, message, wParam, lParam);
    // The window is gone once its last message was passed on: the hook holds nothing.
    if (message == WM_NCDESTROY) hook->UnhookWindow();
    return result;
}
