/*
 * Keeps a list of notices that the window's thread fills and the test's thread reads, both under
 * one lock. A change message is stored before the extra handler runs, and the waits poll copies of
 * the list. The fence writes a marker into the key and waits until the newest notice carries it,
 * so it needs a registered window.
 */
#include "NoticeWindow.h"

#include "PhoneRegistry.h"
#include "support/Wait.h"

namespace phone_test {

NoticeWindow::NoticeWindow(bool registerNow, std::function<void()> inHandler)
    : m_inHandler(std::move(inHandler)),
      m_window([this](UINT message, WPARAM wParam, LPARAM lParam) { return OnMessage(message, wParam, lParam); }) {
    // Done last, when all members exist, since a message can arrive at once.
    if (registerNow) CurrentPhone().RegisterChangeNotify(Handle());
}

LRESULT NoticeWindow::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message != OVWM_CURRENT_PHONE_CHANGED) return 0;
    const auto* info = reinterpret_cast<const CurrentPhoneInfo*>(lParam);
    Notice notice{wParam, {}, Snapshot(), CurrentPhone().IsVelmor3GModel(), CurrentPhone().GetEmailCount()};
    notice.carried.online = wParam != 0;
    notice.carried.model = info->strModel.GetString();
    notice.carried.sn = info->strSN.GetString();
    notice.carried.device = info->strDevice.GetString();
    notice.carried.port = info->nPort;
    {
        std::lock_guard<std::mutex> hold(m_lock);
        m_notices.push_back(notice);
    }
    // Called with the lock released, so the handler may itself ask for the notices.
    if (m_inHandler) m_inHandler();
    return 0;
}

std::vector<Notice> NoticeWindow::Notices() const {
    std::lock_guard<std::mutex> hold(m_lock);
    return m_notices;
}

bool NoticeWindow::WaitForNotices(size_t n, DWORD timeoutMs) const {
    return testing_support::WaitUntil([&] { return Notices().size() >= n; }, timeoutMs);
}

bool Fence(const NoticeWindow& window) {
    static int fences = 0;
    const std::wstring marker = L"fence-" + std::to_wstring(++fences);
    WriteText(HKEY_CURRENT_USER, CurrentPhoneKey(), L"Device", marker);
    return testing_support::WaitUntil(
        [&] {
            std::vector<Notice> notices = window.Notices();
            return !notices.empty() && notices.back().carried.device == marker;
        },
        10000);
}

}  // namespace phone_test
