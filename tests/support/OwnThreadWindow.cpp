#include "OwnThreadWindow.h"

namespace testing_support {

namespace {
const wchar_t kClassName[] = L"ROVezoHelpersTestWindow";
}

OwnThreadWindow::OwnThreadWindow() {
    WNDCLASSW wc = {};
    wc.lpfnWndProc = &OwnThreadWindow::Proc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = kClassName;
    RegisterClassW(&wc);  // fails harmlessly once the class exists
    m_hWnd = CreateWindowExW(0, kClassName, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, wc.hInstance, this);
}

OwnThreadWindow::~OwnThreadWindow() { Destroy(); }

int OwnThreadWindow::Seen(UINT message) const {
    auto it = m_seen.find(message);
    return it == m_seen.end() ? 0 : it->second;
}

void OwnThreadWindow::Destroy() {
    if (m_hWnd) DestroyWindow(m_hWnd);
    m_hWnd = nullptr;
}

LRESULT CALLBACK OwnThreadWindow::Proc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        auto* create = reinterpret_cast<CREATESTRUCTW*>(lParam);
        SetWindowLongPtrW(hWnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    }
    auto* self = reinterpret_cast<OwnThreadWindow*>(GetWindowLongPtrW(hWnd, GWLP_USERDATA));
    if (self) ++self->m_seen[message];
    if (message == kAskMessage) return kAnswer;
    return DefWindowProcW(hWnd, message, wParam, lParam);
}

}  // namespace testing_support
