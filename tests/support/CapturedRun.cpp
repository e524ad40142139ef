#include "CapturedRun.h"

#include "core/Handle.h"
#include "core/Registry.h"
#include "support/Wait.h"

namespace suite_testing {

CapturedRun RunCaptured(const std::wstring& program, const std::wstring& arguments, DWORD timeoutMs) {
    std::wstring path = testing_support::TestFolder() + L"\\" + program;
    return RunCapturedLine(path, L"\"" + path + L"\" " + arguments, timeoutMs);
}

RunningProgram::RunningProgram(const std::wstring& path, const std::wstring& commandLine) {
    SECURITY_ATTRIBUTES sa{sizeof sa, nullptr, TRUE};
    HANDLE readEnd = nullptr, writeEnd = nullptr;
    if (!CreatePipe(&readEnd, &writeEnd, &sa, 0)) return;
    m_reader.Reset(readEnd);
    rovezo::UniqueHandle writer(writeEnd);
    SetHandleInformation(m_reader.Get(), HANDLE_FLAG_INHERIT, 0);

    std::wstring line = commandLine;
    STARTUPINFOW si{};
    si.cb = sizeof si;
    si.dwFlags = STARTF_USESTDHANDLES;
    si.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    si.hStdOutput = writer.Get();
    si.hStdError = writer.Get();
    PROCESS_INFORMATION pi{};
    if (!CreateProcessW(path.c_str(), &line[0], nullptr, nullptr, TRUE, 0, nullptr, nullptr, &si, &pi)) return;
    m_process.Reset(pi.hProcess);
    rovezo::UniqueHandle thread(pi.hThread);
    m_nId = pi.dwProcessId;
    writer.Reset();
    m_drain = std::thread([this] {
        char buffer[4096];
        DWORD n = 0;
        while (ReadFile(m_reader.Get(), buffer, sizeof buffer, &n, nullptr) && n > 0) m_output.append(buffer, n);
    });
}

RunningProgram::~RunningProgram() { Wait(0); }

int RunningProgram::Wait(DWORD timeoutMs) {
    if (!m_process) return -1;
    DWORD code = static_cast<DWORD>(-1);
    if (WaitForSingleObject(m_process.Get(), timeoutMs) == WAIT_OBJECT_0) {
        GetExitCodeProcess(m_process.Get(), &code);
    } else {
        TerminateProcess(m_process.Get(), 1);
        WaitForSingleObject(m_process.Get(), 5000);
        CancelIoEx(m_reader.Get(), nullptr);  // programs it started may still hold the pipe
    }
    if (m_drain.joinable()) m_drain.join();
    m_process.Reset();
    return static_cast<int>(code);
}

CapturedRun RunCapturedLine(const std::wstring& path, const std::wstring& commandLine, DWORD timeoutMs) {
    RunningProgram program(path, commandLine);
    CapturedRun run;
    run.exitCode = program.Wait(timeoutMs);
    run.output = program.Output();
    return run;
}

std::wstring DemoDataFile(const wchar_t* name) { return testing_support::TestFolder() + L"\\DemoData\\" + name; }

}  // namespace suite_testing

namespace suite_testing {

bool WriteFileBytes(const std::wstring& path, const std::string& bytes) {
    rovezo::UniqueFile file(
        CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) return false;
    DWORD written = 0;
    return WriteFile(file.Get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
           written == bytes.size();
}

RegistryValue ReadAppValue(HKEY root, const wchar_t* sub, const wchar_t* name) {
    RegistryValue value;
    rovezo::UniqueKey key = rovezo::OpenKey(root, rovezo::AppRegistryPath(sub), KEY_QUERY_VALUE);
    BYTE data[1024] = {};
    DWORD size = sizeof data - sizeof(wchar_t);
    if (!key || RegQueryValueExW(key.Get(), name, nullptr, &value.type, data, &size) != ERROR_SUCCESS) {
        value.type = REG_NONE;
        return value;
    }
    if (value.type == REG_SZ) value.text = reinterpret_cast<const wchar_t*>(data);
    if (value.type == REG_DWORD) value.number = *reinterpret_cast<const DWORD*>(data);
    return value;
}

bool AppKeyExists(HKEY root, const wchar_t* sub) {
    return static_cast<bool>(rovezo::OpenKey(root, rovezo::AppRegistryPath(sub), KEY_QUERY_VALUE));
}

}  // namespace suite_testing
