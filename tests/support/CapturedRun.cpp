#include "CapturedRun.h"

#include "core/Handle.h"
#include "core/Registry.h"
#include "support/Wait.h"

#include <thread>

namespace suite_testing {

CapturedRun RunCaptured(const std::wstring& program, const std::wstring& arguments, DWORD timeoutMs) {
    std::wstring path = testing_support::TestFolder() + L"\\" + program;
    return RunCapturedLine(path, L"\"" + path + L"\" " + arguments, timeoutMs);
}

CapturedRun RunCapturedLine(const std::wstring& path, const std::wstring& commandLine, DWORD timeoutMs) {
    CapturedRun run;
    SECURITY_ATTRIBUTES sa{sizeof sa, nullptr, TRUE};
    HANDLE readEnd = nullptr, writeEnd = nullptr;
    if (!CreatePipe(&readEnd, &writeEnd, &sa, 0)) return run;
    rovezo::UniqueHandle reader(readEnd), writer(writeEnd);
    SetHandleInformation(reader.Get(), HANDLE_FLAG_INHERIT, 0);

    std::wstring line = commandLine;
    STARTUPINFOW si{};
    si.cb = sizeof si;
    si.dwFlags = STARTF_USESTDHANDLES;
    si.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    si.hStdOutput = writer.Get();
    si.hStdError = writer.Get();
    PROCESS_INFORMATION pi{};
    if (!CreateProcessW(path.c_str(), &line[0], nullptr, nullptr, TRUE, 0, nullptr, nullptr, &si, &pi)) return run;
    rovezo::UniqueHandle process(pi.hProcess), thread(pi.hThread);
    writer.Reset();

    std::thread drain([&] {
        char buffer[4096];
        DWORD n = 0;
        while (ReadFile(reader.Get(), buffer, sizeof buffer, &n, nullptr) && n > 0) run.output.append(buffer, n);
    });
    DWORD code = static_cast<DWORD>(-1);
    if (WaitForSingleObject(process.Get(), timeoutMs) == WAIT_OBJECT_0) {
        GetExitCodeProcess(process.Get(), &code);
    } else {
        TerminateProcess(process.Get(), 1);
        CancelIoEx(reader.Get(), nullptr);  // programs it started may still hold the pipe
    }
    drain.join();
    run.exitCode = static_cast<int>(code);
    return run;
}

std::wstring DemoDataFile(const wchar_t* name) {
    return testing_support::TestFolder() + L"\\DemoData\\" + name;
}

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
