// Telling the registered windows of devices, one sent message per device and window.
#pragma once

#include "ROVezo/DeviceMonitor.h"
#include "DeviceRef.h"
#include "UnansweredSends.h"

namespace rovezo {

// Each send waits at most this long and skips hung windows.
constexpr UINT kSendTimeoutMs = 1000;

// For each window of the list in order, sends the message once per record in order. A
// handle that no longer names a window is dropped from the list. After a failed send
// that leaves no error code the window gets no more of these records; after any other
// failure (the time limit) the next record goes to it. The lock guards the list and the
// unanswered sends, and is never held across a send.
void SendToWindows(CArray<HWND, HWND>& arrWindows, CCriticalSection& csWindows, UnansweredSends& unanswered,
                   UINT nMessage, WPARAM wParam, const DeviceRefs& records);

}  // namespace rovezo
