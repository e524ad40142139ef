/*
 * Runs a message-only window on a thread of its own and keeps the messages sent to it for the test
 * to read. A constructor starts the thread and returns once Run has published the window handle
 * under the lock. From then on Proc appends to the message list on the window's thread, while the
 * test copies or counts it from another, so both sides go through the same lock and condition
 * variable. The destructor has to end the message loop before it can join the thread.
 */
#include "support/RecordingWindow.h"

#include <chrono>

namespace testing_support {

namespace {
const wchar_t kClassName[] = L"ROVezoTestRecordingWindow";
constexpr UINT kDestroy = WM_APP + 0x3FFF;  // private request: destroy the window, end the thread

// A static's initialiser runs once even when several window threads arrive together, so the class
// is registered a single time.
void RegisterClassOnce() {
    static const ATOM atom = [] {
        WNDCLASSW wc{};
        wc.lpfnWndProc = DefWindowProcW;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.lpszClassName = kClassName;
        return RegisterClassW(&wc);
    }();
    (void)atom;
}
}  // namespace

RecordingWindow::RecordingWindow(Handler handler) : m_handler(std::move(handler)) {
    m_thread = std::thread([this] { Run(true); });
    std::unique_lock<std::mutex> hold(m_lock);
    m_changed.wait(hold, [this] { return m_hWnd != nullptr; });
}

// Manual-reset, so that a Release before the thread reaches its wait is not lost, and the
// destructor may signal it again.
RecordingWindow::RecordingWindow(Hung) : m_hRelease(CreateEventW(nullptr, TRUE, FALSE, nullptr)) {
    m_thread = std::thread([this] { Run(false); });
    std::unique_lock<std::mutex> hold(m_lock);
    m_changed.wait(hold, [this] { return m_hWnd != nullptr; });
}

RecordingWindow::~RecordingWindow() {
    // A thread that does not pump must leave its wait first, or the join below would never return.
    Release();
    PostMessageW(m_hWnd, kDestroy, 0, 0);
    // A window destroyed earlier took its queue's quit with it: wake the loop directly.
    PostThreadMessageW(m_threadId, WM_QUIT, 0, 0);
    m_thread.join();
}

void RecordingWindow::Release() {
    if (m_hRelease) SetEvent(m_hRelease.Get());
}

// Sent rather than posted: the call returns after the window is gone, and DestroyWindow runs on
// the thread that owns the window.
void RecordingWindow::Destroy() { SendMessageW(m_hWnd, kDestroy, 0, 0); }

void RecordingWindow::Run(bool pump) {
    RegisterClassOnce();
    HWND hWnd = CreateWindowExW(0, kClassName, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, GetModuleHandleW(nullptr),
                                nullptr);
    // The object pointer goes in before the procedure, which needs it to record anything.
    SetWindowLongPtrW(hWnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    SetWindowLongPtrW(hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&RecordingWindow::Proc));
    {
        std::lock_guard<std::mutex> hold(m_lock);
        m_threadId = GetCurrentThreadId();
        m_hWnd = hWnd;
    }
    m_changed.notify_all();
    if (!pump) WaitForSingleObject(m_hRelease.Get(), INFINITE);
    MSG msg;
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) DispatchMessageW(&msg);
}

LRESULT CALLBACK RecordingWindow::Proc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* self = reinterpret_cast<RecordingWindow*>(GetWindowLongPtrW(hWnd, GWLP_USERDATA));
    if (message == kDestroy) {
        DestroyWindow(hWnd);
        PostQuitMessage(0);
        return 0;
    }
    if (!self || message < WM_USER) return DefWindowProcW(hWnd, message, wParam, lParam);
    // The handler runs without the lock, so it may call Messages() itself. The message is recorded
    // after it returns, so a counted message is one already handled.
    LRESULT result = self->m_handler ? self->m_handler(message, wParam, lParam) : 0;
    {
        std::lock_guard<std::mutex> hold(self->m_lock);
        self->m_messages.push_back({message, wParam, lParam});
    }
    self->m_changed.notify_all();
    return result;
}

std::vector<RecordedMessage> RecordingWindow::Messages() const {
    std::lock_guard<std::mutex> hold(m_lock);
    return m_messages;
}

std::vector<RecordedMessage> RecordingWindow::Messages(UINT message) const {
    std::vector<RecordedMessage> result;
    for (const RecordedMessage& m : Messages())
        if (m.message == message) result.push_back(m);
    return result;
}

bool RecordingWindow::WaitForCount(UINT message, size_t n, DWORD timeoutMs) const {
    // Reads the list directly, as wait_for checks the condition with the lock held and Messages()
    // would lock it a second time.
    auto count = [&] {
        size_t c = 0;
        for (const RecordedMessage& m : m_messages) c += m.message == message;
        return c;
    };
    std::unique_lock<std::mutex> hold(m_lock);
    return m_changed.wait_for(hold, std::chrono::milliseconds(timeoutMs), [&] { return count() >= n; });
}

}  // namespace testing_support
