// A window on a thread of its own that registers for the change message and keeps, for
// every message, what it carried and what the object answered from inside the handler.
#pragma once

#include <functional>
#include <mutex>
#include <vector>

#include "PhoneProbe.h"
#include "support/RecordingWindow.h"

namespace phone_test {

struct Notice {
    WPARAM wParam;
    Reading carried;  // the record of lParam with wParam as the flag; no MTP members
    Reading seen;     // the snapshot read back inside the handler
    bool velmor3GSeen;
    int emailCountSeen;
};

class NoticeWindow {
public:
    // The extra handler, when given, runs inside each change message after the notice is kept.
    explicit NoticeWindow(bool registerNow = true, std::function<void()> inHandler = {});

    HWND Handle() const { return m_window.Handle(); }
    std::vector<Notice> Notices() const;
    // True when at least n notices arrived within the time.
    bool WaitForNotices(size_t n, DWORD timeoutMs = 10000) const;
    testing_support::RecordingWindow& Window() { return m_window; }

private:
    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam);

    std::function<void()> m_inHandler;
    mutable std::mutex m_lock;
    std::vector<Notice> m_notices;
    testing_support::RecordingWindow m_window;
};

// Writes a "Device" text never used before and waits until the window got its notice:
// every change written earlier has been notified by then. False on a time-out.
bool Fence(const NoticeWindow& window);

}  // namespace phone_test
