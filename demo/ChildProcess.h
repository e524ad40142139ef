// Runs a program of the suite beside the demo while the demo's windows keep handling
// their messages: the change messages arrive while the connection manager writes.
#pragma once

#include <windows.h>

#include <string>

namespace demo {

// Starts the command line with the demo's own standard handles, dispatches the thread's
// messages until the program ends or timeoutMs pass (then it is ended), and gives its
// exit code; -1 when it could not start or had to be ended.
int RunWhilePumping(const std::wstring& program, const std::wstring& commandLine, DWORD timeoutMs);

// Dispatches messages until none has come for quietMs, so that the last change messages
// of a run are handled before the demo goes on.
void PumpUntilQuiet(DWORD quietMs);

// Dispatches the waiting messages; false once WM_QUIT was seen.
bool PumpWaiting();

}  // namespace demo
