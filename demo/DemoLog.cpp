/*
 * Formats each line once, prints it and hands lines starting with "OVWM_" to the sink.
 */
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
    // Trimming a copy lets indented lines match while the console keeps the indent.
    CString message = line;
    message.TrimLeft(L' ');
    if (m_messageSink && message.Left(5) == L"OVWM_") m_messageSink(message);
}

DemoLog& Log() {
    static DemoLog log;
    return log;
}

}  // namespace demo
