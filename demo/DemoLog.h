// Everything the demo tells goes through here: printed at once (the output is read by
// people and by the integration test) and, in the window mode, the lines that tell a
// registered message handed on to the window's message log.
#pragma once

#include <afxstr.h>

#include <functional>

namespace demo {

class DemoLog {
public:
    // printf-style, one line without its line end.
    void Say(const wchar_t* pszFormat, ...);
    // Gets each line that tells a registered message ("OVWM_..."), without its indent;
    // an empty function stops it.
    void OnMessageLine(std::function<void(const CString&)> sink) { m_messageSink = std::move(sink); }

private:
    std::function<void(const CString&)> m_messageSink;
};

DemoLog& Log();

}  // namespace demo
