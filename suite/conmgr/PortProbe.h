// The connection manager's look at COM ports where a phone that speaks AT commands may
// be: a phone that answers is attached and connected exactly as "attach" and "connect"
// write it, with "AtCommands" 1; one that stops answering, or whose port goes away, is
// disconnected and detached.
#pragma once

#include "Steps.h"

#include <string>

namespace conmgr {

enum class ProbeResult { Connected, NoPhone, WriteFailed };

// A probe step: identifies the phone on its port (AT+CGMI, AT+CGMM, AT+CGSN). A port
// without a phone is detached and, if it was the connected phone's, disconnected.
ProbeResult Probe(const Step& step, std::wstring& rError);

// A watch step: looks at its ports every everyMs for forMs; the first phone found is the
// connected one. WriteFailed when a key could not be written, Connected otherwise.
ProbeResult Watch(const Step& step, std::wstring& rError);

}  // namespace conmgr
