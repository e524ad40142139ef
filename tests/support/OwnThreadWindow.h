// A message-only window of the calling thread that counts what its own procedure sees
// and answers kAskMessage with kAnswer.
#pragma once

#include <windows.h>

#include <map>

namespace testing_support {

constexpr UINT kAskMessage = WM_USER + 1;
constexpr LRESULT kAnswer = 42;

class OwnThreadWindow {
public:
    OwnThreadWindow();
    ~OwnThreadWindow();
    OwnThreadWindow(const OwnThreadWindow&) = delete;
    OwnThreadWindow& operator=(const OwnThreadWindow&) = delete;

    HWND Handle() const { return m_hWnd; }
    int Seen(UINT message) const;
    void Destroy();

private:
    static LRESULT CALLBACK Proc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);

    HWND m_hWnd = nullptr;
    std::map<UINT, int> m_seen;
};

}  // namespace testing_support
