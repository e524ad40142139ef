// The stand-in for the suite's agent programs, installed under every agent program name.
// It checks its command line and ends with 0 when it is well formed, 2 when not. What it
// does besides is asked for by its environment, for tests and benchmarks:
//   ROVEZO_AGENT_RECORD           file to which it appends what it received (UTF-16LE):
//                                 "program=<its own path>", "line=<its command line>",
//                                 for a password "password=matched|differs|unchecked",
//                                 "exit=<code>", then an empty line. The password itself
//                                 is never written: the line ends after "/PWD:".
//   ROVEZO_AGENT_PASSWORD_DIGEST  the PasswordDigest of the password it should receive
//   ROVEZO_AGENT_EXIT_CODE        exit code for a well-formed line instead of 0
//   ROVEZO_AGENT_SLEEP_MS         milliseconds to wait before it ends
//   ROVEZO_AGENT_SEND_MESSAGE     a message number it sends to its window (wParam: its
//                                 process id) before it ends
#include "AgentCommandLine.h"
#include "core/Handle.h"
#include "PasswordDigest.h"

#include <windows.h>

#include <string>

namespace {

constexpr int kMalformedLine = 2;
constexpr int kRecordFailed = 3;

std::wstring Environment(const wchar_t* pszName) {
    wchar_t buffer[1024];
    DWORD n = GetEnvironmentVariableW(pszName, buffer, ARRAYSIZE(buffer));
    return n > 0 && n < ARRAYSIZE(buffer) ? std::wstring(buffer, n) : std::wstring();
}

unsigned long EnvironmentNumber(const wchar_t* pszName, unsigned long nDefault) {
    std::wstring text = Environment(pszName);
    return text.empty() ? nDefault : wcstoul(text.c_str(), nullptr, 0);
}

std::wstring OwnPath() {
    wchar_t path[MAX_PATH];
    DWORD n = GetModuleFileNameW(nullptr, path, MAX_PATH);
    return std::wstring(path, n < MAX_PATH ? n : 0);
}

const wchar_t* PasswordVerdict(const std::wstring& password) {
    std::wstring expected = Environment(L"ROVEZO_AGENT_PASSWORD_DIGEST");
    if (expected.empty()) return L"unchecked";
    std::wstring digest = suitecommon::PasswordDigest(password);
    return !digest.empty() && digest == expected ? L"matched" : L"differs";
}

bool AppendRecord(const std::wstring& file, const std::wstring& record) {
    rovezo::UniqueFile out(CreateFileW(file.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                       OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!out) return false;
    DWORD bytes = static_cast<DWORD>(record.size() * sizeof(wchar_t));
    DWORD written = 0;
    return WriteFile(out.Get(), record.data(), bytes, &written, nullptr) && written == bytes;
}

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
    const std::wstring line = GetCommandLineW();
    suitecommon::AgentRequest request;
    const bool wellFormed = suitecommon::ParseAgentCommandLine(line, request);
    const int exitCode = wellFormed ? static_cast<int>(EnvironmentNumber(L"ROVEZO_AGENT_EXIT_CODE", 0))
                                    : kMalformedLine;

    Sleep(EnvironmentNumber(L"ROVEZO_AGENT_SLEEP_MS", 0));
    if (UINT message = EnvironmentNumber(L"ROVEZO_AGENT_SEND_MESSAGE", 0); message && wellFormed)
        SendMessageW(suitecommon::WindowHandle(request), message, GetCurrentProcessId(), 0);

    std::wstring file = Environment(L"ROVEZO_AGENT_RECORD");
    if (file.empty()) return exitCode;
    std::wstring record = L"program=" + OwnPath() + L"\nline=" + suitecommon::WithoutPassword(line) + L"\n";
    if (wellFormed && request.option == L"PWD")
        record += std::wstring(L"password=") + PasswordVerdict(request.value) + L"\n";
    record += L"exit=" + std::to_wstring(exitCode) + L"\n\n";
    return AppendRecord(file, record) ? exitCode : kRecordFailed;
}
