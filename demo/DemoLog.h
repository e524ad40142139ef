// Everything the demo tells goes through here: printed at once (the output is read by
// people and by the integration test) and the last lines kept for the window mode.
#pragma once

#include <afxstr.h>

#include <cstddef>
#include <deque>

namespace demo {

class DemoLog {
public:
    // printf-style, one line without its line end.
    void Say(const wchar_t* pszFormat, ...);
    // The last change messages told, for the window.
    const std::deque<CString>& Recent() const { return m_recent; }

private:
    static constexpr size_t kRecentLines = 8;
    std::deque<CString> m_recent;
};

DemoLog& Log();

}  // namespace demo
