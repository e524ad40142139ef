#include "PhonePort.h"

#include "AtPhone.h"
#include "SerialPort.h"
#include "core/Handle.h"

#include <windows.h>

namespace phone_testing {

namespace {

// Numbers the tests take from; the gammu checks use 250 and 251.
constexpr int kFirstPort = 20, kLastPort = 240;

// A Wine process can run a program of the host: the port script is one.
// Runs the port script and waits until it has finished: Wine gives a Windows program no
// handle of a host process (the wait would return at once), so the script writes its exit
// status into a file named by PHONE_PORT_DONE and this waits for that file.
void RunHost(const std::wstring& commandLine, const std::wstring& doneFile, const std::wstring& doneHostPath) {
    STARTUPINFOW si{};
    si.cb = sizeof(si);
    PROCESS_INFORMATION pi{};
    std::wstring line = L"/usr/bin/env PHONE_PORT_DONE=" + doneHostPath + L" " + commandLine;
    if (!CreateProcessW(nullptr, &line[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi)) return;
    rovezo::UniqueHandle process(pi.hProcess), thread(pi.hThread);
    const DWORD start = GetTickCount();
    while (GetFileAttributesW(doneFile.c_str()) == INVALID_FILE_ATTRIBUTES && GetTickCount() - start < 60000) Sleep(20);
    DeleteFileW(doneFile.c_str());
}

// The host's path of a Windows path (Wine's own conversion).
std::wstring HostPath(const std::wstring& path) {
    using Convert = char*(CDECL*)(LPCWSTR);
    auto convert = reinterpret_cast<Convert>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"kernel32"), "wine_get_unix_file_name")));
    char* unix = convert ? convert(path.c_str()) : nullptr;
    if (!unix) return path;
    std::wstring result(unix, unix + strlen(unix));
    HeapFree(GetProcessHeap(), 0, unix);
    return result;
}

std::wstring Quoted(const std::wstring& text) { return L"\"" + text + L"\""; }

std::wstring PortsFolder() { return SourceFile(L"build/ports"); }
std::wstring LockFile(int number) { return PortsFolder() + L"\\lock-com" + std::to_wstring(number); }

bool ProcessRuns(DWORD id) {
    rovezo::UniqueHandle process(OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, id));
    DWORD code = 0;
    return process && GetExitCodeProcess(process.Get(), &code) && code == STILL_ACTIVE;
}

// The number's lock file, made new with this process's id in it; a lock whose process has
// ended (a test that was killed) is taken over.
bool TakeNumber(int number) {
    const std::wstring path = LockFile(number);
    for (int attempt = 0; attempt < 2; ++attempt) {
        rovezo::UniqueFile file(
            CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr));
        if (file) {
            const DWORD id = GetCurrentProcessId();
            DWORD written = 0;
            return WriteFile(file.Get(), &id, sizeof(id), &written, nullptr) && written == sizeof(id);
        }
        rovezo::UniqueFile existing(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_DELETE,
                                                nullptr, OPEN_EXISTING, 0, nullptr));
        DWORD owner = 0, read = 0;
        if (!existing || !ReadFile(existing.Get(), &owner, sizeof(owner), &read, nullptr) || read != sizeof(owner) ||
            ProcessRuns(owner))
            return false;
        existing.Reset();
        DeleteFileW(path.c_str());
    }
    return false;
}

// The simulator of the build the test runs from, whichever folder that is.
std::wstring Script() {
    return L"/usr/bin/env "
           L"PHONESIM_EXE=" ROVEZO_PHONESIM_UNIX L" /bin/bash " ROVEZO_SOURCE_DIR_UNIX L"/tools/phone-port.sh";
}

}  // namespace

std::wstring SourceFile(const std::wstring& relative) {
    std::wstring path = L"Z:" ROVEZO_SOURCE_DIR_UNIX L"/" + relative;
    for (wchar_t& c : path)
        if (c == L'/') c = L'\\';
    return path;
}

std::string FaultName(const std::wstring& option) {
    std::string name;
    for (wchar_t c : option)
        if (iswalnum(c)) name += static_cast<char>(c);
        else if (!name.empty() && name.back() != '_') name += '_';
    while (!name.empty() && name.back() == '_') name.pop_back();
    return name;
}

atphone::AtTiming TestTiming() {
    atphone::AtTiming timing;
    timing.silenceMs = 1000;
    timing.retries = 1;
    return timing;
}

void PhonePort::RunScript(const std::wstring& arguments) const {
    const std::wstring done = PortsFolder() + L"\\done-com" + std::to_wstring(m_number);
    DeleteFileW(done.c_str());
    RunHost(Script() + L" " + arguments, done, HostPath(done));
}

bool PhonePort::Start(const std::wstring& command, const std::wstring& arguments) {
    CreateDirectoryW(PortsFolder().c_str(), nullptr);
    for (int n = kFirstPort; n <= kLastPort && !m_number; ++n)
        if (TakeNumber(n)) m_number = n;
    if (!m_number) return false;
    RunScript(command + L" " + std::to_wstring(m_number) + L" " + arguments);
    m_plugged = true;
    return true;
}

PhonePort::PhonePort(const std::wstring& phoneFile, const std::vector<std::wstring>& options) {
    std::wstring arguments = Quoted(HostPath(phoneFile));
    for (const std::wstring& o : options) arguments += L" " + Quoted(o);
    if (!Start(L"start", arguments)) return;
    // The simulator starts under Wine; it has answered once "AT" gets "OK".
    const DWORD start = GetTickCount();
    while (!m_ready && GetTickCount() - start < 20000) {
        atphone::SerialPort port;
        DWORD error = 0;
        if (port.Open(m_number, error)) {
            atphone::AtChannel channel(port, atphone::AtTiming{300, 0});
            m_ready = channel.Command("AT").result == atphone::AtResult::Ok;
        }
        if (!m_ready) Sleep(100);
    }
}

PhonePort::PhonePort(const RawBytes& source) {
    if (!Start(L"raw", Quoted(HostPath(source.file)))) return;
    const DWORD start = GetTickCount();
    while (!m_ready && GetTickCount() - start < 20000) {
        atphone::SerialPort port;
        DWORD error = 0;
        m_ready = port.Open(m_number, error);
        if (!m_ready) Sleep(100);
    }
}

void PhonePort::Unplug() {
    if (!m_plugged) return;
    RunScript(L"stop " + std::to_wstring(m_number));
    m_plugged = false;
}

PhonePort::~PhonePort() {
    Unplug();
    if (m_number) DeleteFileW(LockFile(m_number).c_str());
}

}  // namespace phone_testing
