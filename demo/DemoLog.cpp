#include "DemoLog.h"

#include <cstdarg>
#include <cstdio>

namespace demo {

void DemoLog::Say(const wchar_t* pszFormat, ...) {
    va_list args;
    va_start(args, pszFormat);
    CString line;
    line.FormatV(pszFormat, args);
    va_end(args);
    std::printf("%ls\n", static_cast<const wchar_t*>(line));
    std::fflush(stdout);
    if (line.Left(5) != L"OVWM_") return;
    m_recent.push_back(line);
    if (m_recent.size() > kRecentLines) m_recent.pop_front();
}

DemoLog& Log() {
    static DemoLog log;
    return log;
}

}  // namespace demo
