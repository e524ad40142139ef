// Runs a program of the suite beside the demo while the demo's windows keep handling
// their messages: the change messages arrive while the connection manager writes.
#pragma once

#include <windows.h>

#include <functional>
#include <string>

namespace demo {

// Starts the command line with the demo's own standard handles, dispatches the thread's
// messages until the program ends or timeoutMs pass (then it is ended), and gives its
// exit code; -1 when it could not start or had to be ended.
int RunWhilePumping(const std::wstring& program, const std::wstring& commandLine, DWORD timeoutMs);

// Dispatches messages for that long, so that the last change messages of a run are
// handled before the demo goes on (a window that others keep asking is never quiet).
void PumpFor(DWORD ms);

// Dispatches messages while busy() holds, or until WM_QUIT.
void PumpWhile(const std::function<bool()>& busy);

// Dispatches the waiting messages, through the application's PreTranslateMessage first;
// false once WM_QUIT was seen.
bool PumpWaiting();

}  // namespace demo
