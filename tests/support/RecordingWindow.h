// Message-only windows on threads of their own, for tests of sent window messages.
#pragma once

#include <windows.h>

#include "core/Handle.h"

#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace testing_support {

struct RecordedMessage {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

// A message-only window whose own thread pumps messages and records every message
// from WM_USER up. The handler, when given, runs on the window's thread while the
// sender waits, so it may read what lParam points to.
class RecordingWindow {
public:
    using Handler = std::function<LRESULT(UINT message, WPARAM wParam, LPARAM lParam)>;

    explicit RecordingWindow(Handler handler = {});
    virtual ~RecordingWindow();
    RecordingWindow(const RecordingWindow&) = delete;
    RecordingWindow& operator=(const RecordingWindow&) = delete;

    HWND Handle() const { return m_hWnd; }
    std::vector<RecordedMessage> Messages() const;
    std::vector<RecordedMessage> Messages(UINT message) const;
    // True when at least n messages of that number arrived within the time.
    bool WaitForCount(UINT message, size_t n, DWORD timeoutMs) const;
    // Destroys the window on its thread; its handle then names no window.
    void Destroy();

protected:
    // A window that never pumps: its thread sleeps until Release() or the destructor.
    struct Hung {};
    RecordingWindow(Hung);
    void Release();

private:
    static LRESULT CALLBACK Proc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);
    void Run(bool pump);

    Handler m_handler;
    HWND m_hWnd = nullptr;
    DWORD m_threadId = 0;
    rovezo::UniqueHandle m_hRelease;
    mutable std::mutex m_lock;
    mutable std::condition_variable m_changed;
    std::vector<RecordedMessage> m_messages;
    std::thread m_thread;
};

// A window whose thread does not handle messages: a send to it waits or times out.
class HungWindow : public RecordingWindow {
public:
    HungWindow() : RecordingWindow(Hung{}) {}
    using RecordingWindow::Release;
};

}  // namespace testing_support
