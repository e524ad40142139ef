#include <VIRev.h>

#include "AgentCommandLine.h"
#include "core/Handle.h"

#include <string>

namespace {

bool IsUnlimited(unsigned long nTimeoutMs) { return nTimeoutMs == 0 || nTimeoutMs == INFINITE; }

// Waits for the process while handling the messages other threads send to this thread's
// windows, so that a program reporting to its caller with a sent message cannot block it.
// Posted messages stay in the queue for the caller's own loop.
bool WaitHandlingSentMessages(HANDLE hProcess, unsigned long nTimeoutMs) {
    const ULONGLONG deadline = GetTickCount64() + nTimeoutMs;
    for (;;) {
        DWORD wait = INFINITE;
        if (!IsUnlimited(nTimeoutMs)) {
            ULONGLONG now = GetTickCount64();
            if (now >= deadline) return false;
            wait = static_cast<DWORD>(deadline - now);
        }
        switch (MsgWaitForMultipleObjects(1, &hProcess, FALSE, wait, QS_SENDMESSAGE)) {
        case WAIT_OBJECT_0: return true;
        case WAIT_OBJECT_0 + 1: {
            MSG msg;
            PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
            break;
        }
        default: return false;
        }
    }
}

}  // namespace

bool CreateProcessAndWait(const wchar_t* pszCommandLine, unsigned long nTimeoutMs, unsigned long) {
    if (!pszCommandLine) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return false;
    }
    std::wstring line = pszCommandLine;
    const size_t pathLength = suitecommon::ProgramPathLength(line);
    if (pathLength == std::wstring::npos || pathLength == 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return false;
    }
    const std::wstring program = line.substr(0, pathLength);

    STARTUPINFOW si{};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi{};
    if (!CreateProcessW(program.c_str(), &line[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi))
        return false;
    rovezo::UniqueHandle process(pi.hProcess);
    rovezo::UniqueHandle thread(pi.hThread);

    if (!WaitHandlingSentMessages(process.Get(), nTimeoutMs)) {
        SetLastError(ERROR_TIMEOUT);
        return false;
    }
    DWORD exitCode = 1;
    if (!GetExitCodeProcess(process.Get(), &exitCode)) return false;
    // The program ran: its own exit code tells why it failed, not the launch.
    SetLastError(ERROR_SUCCESS);
    return exitCode == 0;
}
