// What the agent tests share: the record the stand-in agent keeps of each run, scoped
// environment variables for it, scratch folders and a window of the test's own thread.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace agent_testing {

// One run of the stand-in agent as it wrote it down.
struct AgentRun {
    std::wstring program;   // the executable that ran
    std::wstring line;      // its command line, cut after "/PWD:"
    std::wstring password;  // "matched", "differs", "unchecked", or empty without a password
    std::wstring exitCode;
};

// Sets an environment variable for the object's life; agents started meanwhile inherit it.
class ScopedEnvironment {
public:
    ScopedEnvironment(const wchar_t* pszName, const std::wstring& value);
    ~ScopedEnvironment();
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

private:
    std::wstring m_name;
};

// A new empty folder under the temporary folder, removed with its contents at the end.
class ScratchFolder {
public:
    // "<temporary folder>\<name>-<process>-<count>": blanks only where the name has them.
    explicit ScratchFolder(const std::wstring& name);
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::wstring& Path() const { return m_path; }

private:
    std::wstring m_path;
};

// Has every stand-in agent started during its life write down its run.
class AgentRecorder {
public:
    AgentRecorder();
    std::vector<AgentRun> Runs() const;

private:
    ScratchFolder m_folder;
    std::wstring m_file;
    ScopedEnvironment m_record;
};

// A message-only window of the calling thread that keeps the messages from WM_USER up.
class ThreadWindow {
public:
    ThreadWindow();
    ~ThreadWindow();
    ThreadWindow(const ThreadWindow&) = delete;
    ThreadWindow& operator=(const ThreadWindow&) = delete;

    HWND Handle() const { return m_hWnd; }
    const std::vector<MSG>& Received() const { return m_received; }

private:
    static LRESULT CALLBACK Proc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);
    HWND m_hWnd = nullptr;
    std::vector<MSG> m_received;
};

// Writes a text value below HKEY_CURRENT_USER "Software\\<test application key>\\<subPath>"
// (the key itself for an empty subPath), creating the key when missing.
void WriteUserText(const std::wstring& subPath, const wchar_t* pszName, const std::wstring& text);

// Two paths of the same file, as the platform compares them: letter case aside.
bool SameFile(const std::wstring& a, const std::wstring& b);

// The stand-in agent as built; the tests' common folder with its copies under every agent
// name in Util, and that Util; the test key's "CommonPath" set to that common folder.
std::wstring StandInAgentPath();
std::wstring StandInCommonFolder();
std::wstring UtilFolder();
void UseStandInCommonFolder();

// A common folder with blanks in its path, "<scratch>\Common Files\Suite Data", with the
// stand-in agent as "Util\<program>" in it and decoys where a reading of the unquoted path
// up to a blank would look: "<scratch>\Common.exe" and "<scratch>\Common Files\Suite.exe".
class CommonFolderWithDecoys {
public:
    explicit CommonFolderWithDecoys(const std::wstring& program);

    const std::wstring& Path() const { return m_common; }
    std::wstring ProgramPath() const { return m_common + L"\\Util\\" + m_program; }

private:
    ScratchFolder m_scratch;
    std::wstring m_common;
    std::wstring m_program;
};

}  // namespace agent_testing
