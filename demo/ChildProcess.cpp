/*
 * Waits for a child process, a span of time or a condition while the calling thread's messages are
 * still dispatched. The three waits share PumpWaiting, which empties the queue, and each gives up
 * once it reports WM_QUIT.
 */
#include "ChildProcess.h"

#include "core/Handle.h"

#include <afxwin.h>

namespace demo {

bool PumpWaiting() {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_QUIT) {
            // PeekMessageW has taken WM_QUIT off the queue; posting it again lets the outer
            // message loop end too.
            PostQuitMessage(static_cast<int>(msg.wParam));
            return false;
        }
        if (AfxGetApp()->PreTranslateMessage(&msg)) continue;
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    return true;
}

int RunWhilePumping(const std::wstring& program, const std::wstring& commandLine, DWORD timeoutMs) {
    // CreateProcessW may write into the command line, so it gets a copy.
    std::wstring line = commandLine;
    STARTUPINFOW si{};
    si.cb = sizeof si;
    si.dwFlags = STARTF_USESTDHANDLES;
    si.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    si.hStdOutput = GetStdHandle(STD_OUTPUT_HANDLE);
    si.hStdError = GetStdHandle(STD_ERROR_HANDLE);
    PROCESS_INFORMATION pi{};
    if (!CreateProcessW(program.c_str(), &line[0], nullptr, nullptr, TRUE, 0, nullptr, nullptr, &si, &pi)) return -1;
    rovezo::UniqueHandle process(pi.hProcess);
    rovezo::UniqueHandle thread(pi.hThread);
    const ULONGLONG deadline = GetTickCount64() + timeoutMs;
    HANDLE h = process.Get();
    for (;;) {
        ULONGLONG now = GetTickCount64();
        // Past the deadline the unsigned difference would wrap to a huge wait, hence the 0.
        DWORD wait = now >= deadline ? 0 : static_cast<DWORD>(deadline - now);
        DWORD r = MsgWaitForMultipleObjects(1, &h, FALSE, wait, QS_ALLINPUT);
        if (r == WAIT_OBJECT_0) break;
        // A timeout, a failed wait and WM_QUIT all end the child.
        if (r != WAIT_OBJECT_0 + 1 || !PumpWaiting()) {
            TerminateProcess(h, 1);
            return -1;
        }
    }
    DWORD code = 1;
    return GetExitCodeProcess(h, &code) ? static_cast<int>(code) : -1;
}

void PumpFor(DWORD ms) {
    const ULONGLONG deadline = GetTickCount64() + ms;
    for (ULONGLONG now = GetTickCount64(); now < deadline && PumpWaiting(); now = GetTickCount64())
        MsgWaitForMultipleObjectsEx(0, nullptr, static_cast<DWORD>(deadline - now), QS_ALLINPUT, MWMO_INPUTAVAILABLE);
}

void PumpWhile(const std::function<bool()>& busy) {
    while (busy() && PumpWaiting()) {
        // Dispatching may have ended the work; without asking again, the endless wait could miss
        // that.
        if (busy()) MsgWaitForMultipleObjectsEx(0, nullptr, INFINITE, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
    }
}

}  // namespace demo
