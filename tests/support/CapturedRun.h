// Running one of the suite's programs from a test and keeping what it printed.
#pragma once

#include <windows.h>

#include "core/Handle.h"

#include <string>
#include <thread>

namespace suite_testing {

// A program started from a test that goes on while the test drives it; it and the
// programs it starts share one pipe for their output.
class RunningProgram {
public:
    RunningProgram(const std::wstring& path, const std::wstring& commandLine);
    // Ends the program if it is still running.
    ~RunningProgram();
    RunningProgram(const RunningProgram&) = delete;
    RunningProgram& operator=(const RunningProgram&) = delete;

    bool Started() const { return static_cast<bool>(m_process); }
    DWORD Id() const { return m_nId; }
    // Its exit code, or -1 when it did not start or did not end in time (then it is ended).
    int Wait(DWORD timeoutMs);
    // What it printed; whole once Wait returned.
    const std::string& Output() const { return m_output; }

private:
    rovezo::UniqueHandle m_reader;
    rovezo::UniqueHandle m_process;
    DWORD m_nId = 0;
    std::string m_output;
    std::thread m_drain;
};

struct CapturedRun {
    int exitCode = -1;   // -1: it did not start or did not end in time
    std::string output;  // standard output and standard error together
};

// The program of the test folder with its arguments; it and the programs it starts
// share one pipe for their output.
CapturedRun RunCaptured(const std::wstring& program, const std::wstring& arguments, DWORD timeoutMs = 90000);
// The program by its full path with a command line of the caller's own.
CapturedRun RunCapturedLine(const std::wstring& path, const std::wstring& commandLine, DWORD timeoutMs = 90000);

// "Z:\...\<name>" style full path of a file in the test's source data folder.
std::wstring DemoDataFile(const wchar_t* name);

}  // namespace suite_testing

namespace suite_testing {

// Writes UTF-8 bytes into a file; true when all were written.
bool WriteFileBytes(const std::wstring& path, const std::string& bytes);

// The type and data of a registry value below "Software\<test key>\<sub>"; type REG_NONE
// when missing.
struct RegistryValue {
    DWORD type = REG_NONE;
    std::wstring text;
    DWORD number = 0;
};
RegistryValue ReadAppValue(HKEY root, const wchar_t* sub, const wchar_t* name);
// Whether "Software\<test key>\<sub>" exists.
bool AppKeyExists(HKEY root, const wchar_t* sub);

}  // namespace suite_testing
