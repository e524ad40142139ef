#include "WindowWalk.h"

namespace rovezo {

namespace {

// A failed send that waited at least this long may have left its message queued.
constexpr DWORD kQueuedAfterMs = kSendTimeoutMs / 2;

// The window at the position, dropping those that are gone; null past the end.
HWND NextLiveWindow(CArray<HWND, HWND>& arrWindows, UnansweredSends& unanswered, INT_PTR nPos) {
    while (nPos < arrWindows.GetSize()) {
        HWND hWnd = arrWindows[nPos];
        if (IsWindow(hWnd)) return hWnd;
        arrWindows.RemoveAt(nPos);
        unanswered.Settled(hWnd);
    }
    return nullptr;
}

}  // namespace

void SendToWindows(CArray<HWND, HWND>& arrWindows, CCriticalSection& csWindows, UnansweredSends& unanswered,
                   UINT nMessage, WPARAM wParam, const DeviceRefs& records) {
    if (records.empty()) return;
    for (INT_PTR w = 0;; ++w) {
        HWND hWnd = nullptr;
        {
            CSingleLock lock(&csWindows, TRUE);
            hWnd = NextLiveWindow(arrWindows, unanswered, w);
        }
        if (!hWnd) break;
        for (const DeviceRef& record : records) {
            DWORD_PTR result = 0;
            SetLastError(ERROR_SUCCESS);  // so that a failure without a code shows as 0
            const DWORD start = GetTickCount();
            const bool sent = SendMessageTimeoutW(hWnd, nMessage, wParam, reinterpret_cast<LPARAM>(record.Get()),
                                                  SMTO_ABORTIFHUNG, kSendTimeoutMs, &result) != 0;
            const DWORD error = GetLastError();
            const bool queued = !sent && GetTickCount() - start >= kQueuedAfterMs;
            {
                CSingleLock lock(&csWindows, TRUE);
                if (sent) unanswered.Settled(hWnd);
                else if (queued) unanswered.Keep(hWnd, record);
            }
            if (!sent && error == ERROR_SUCCESS) break;
        }
    }
}

}  // namespace rovezo
