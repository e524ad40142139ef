#include "WindowWalk.h"

#include <vector>

namespace rovezo {

namespace {

// The window at the position, dropping those that are gone; null past the end.
HWND NextLiveWindow(CArray<HWND, HWND>& arrWindows, CCriticalSection& csWindows, INT_PTR nPos) {
    CSingleLock lock(&csWindows, TRUE);
    while (nPos < arrWindows.GetSize()) {
        HWND hWnd = arrWindows[nPos];
        if (IsWindow(hWnd)) return hWnd;
        arrWindows.RemoveAt(nPos);
    }
    return nullptr;
}

}  // namespace

void SendToWindows(CArray<HWND, HWND>& arrWindows, CCriticalSection& csWindows, UINT nMessage, WPARAM wParam,
                   const CDeviceInfoArray& arrRecords, CDeviceInfoArray& arrFailed) {
    std::vector<bool> failed(static_cast<size_t>(arrRecords.GetSize()), false);
    for (INT_PTR w = 0;; ++w) {
        HWND hWnd = NextLiveWindow(arrWindows, csWindows, w);
        if (!hWnd) break;
        for (INT_PTR i = 0; i < arrRecords.GetSize(); ++i) {
            DWORD_PTR result = 0;
            SetLastError(ERROR_SUCCESS);  // so that a failure without a code shows as 0
            if (SendMessageTimeoutW(hWnd, nMessage, wParam, reinterpret_cast<LPARAM>(arrRecords[i]), SMTO_ABORTIFHUNG,
                                    kSendTimeoutMs, &result))
                continue;
            const DWORD error = GetLastError();
            failed[static_cast<size_t>(i)] = true;
            if (error == ERROR_SUCCESS) break;
        }
    }
    arrFailed.RemoveAll();
    for (INT_PTR i = 0; i < arrRecords.GetSize(); ++i)
        if (failed[static_cast<size_t>(i)]) arrFailed.Add(arrRecords[i]);
}

}  // namespace rovezo
