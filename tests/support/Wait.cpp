/*
 * Polls for conditions and runs helper programs, both with a time limit, and finds the folder the
 * test program runs from.
 */
#include "support/Wait.h"

#include "core/Handle.h"

namespace testing_support {

bool WaitUntil(const std::function<bool()>& condition, DWORD timeoutMs) {
    DWORD start = GetTickCount();
    for (;;) {
        if (condition()) return true;
        // The unsigned difference stays right when the tick count wraps: from 0xFFFFFFF0 to 0x10
        // is 32 ms. The last check catches a condition met during the final sleep.
        if (GetTickCount() - start >= timeoutMs) return condition();
        Sleep(5);
    }
}

std::wstring TestFolder() {
    wchar_t path[MAX_PATH];
    DWORD n = GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring folder(path, n);
    return folder.substr(0, folder.find_last_of(L"\\/"));
}

int RunProgram(const std::wstring& program, const std::wstring& arguments, DWORD timeoutMs) {
    // A bare name is looked up beside the test program; a separator or colon marks a path, used as
    // given.
    std::wstring path = program.find_first_of(L"\\/:") == std::wstring::npos ? TestFolder() + L"\\" + program : program;
    std::wstring line = L"\"" + path + L"\" " + arguments;
    STARTUPINFOW si{};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi{};
    // CreateProcessW may write into the command line, so it gets the string's own buffer.
    if (!CreateProcessW(path.c_str(), &line[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi)) return -1;
    rovezo::UniqueHandle thread(pi.hThread), process(pi.hProcess);
    DWORD code = static_cast<DWORD>(-1);
    // On a timeout the code stays -1; the 1 given to TerminateProcess is not what the caller sees.
    if (WaitForSingleObject(process.Get(), timeoutMs) == WAIT_OBJECT_0) GetExitCodeProcess(process.Get(), &code);
    else TerminateProcess(process.Get(), 1);
    return static_cast<int>(code);
}

}  // namespace testing_support
