// Records named by device messages whose send ran out of time: the window may still
// handle such a message later and then reads its record.
#pragma once

#include <afxwin.h>

#include <utility>
#include <vector>

#include "DeviceRef.h"

namespace rovezo {

// Sent messages are handled in order, so a record is kept until a later send to the same
// window succeeds or the window is gone. A send that failed before its time ran out was
// not delivered (the window counts as hung, or is gone) and keeps nothing: a window hung
// for good thus holds only the records of its first few sends. Not locked: the caller
// guards it with the lock of the window list.
class UnansweredSends {
public:
    void Keep(HWND hWnd, const DeviceRef& record) { m_kept.emplace_back(hWnd, record); }
    // Every earlier message to the window has been handled, or it will handle none.
    void Settled(HWND hWnd);
    size_t Count() const { return m_kept.size(); }

private:
    std::vector<std::pair<HWND, DeviceRef>> m_kept;
};

}  // namespace rovezo
