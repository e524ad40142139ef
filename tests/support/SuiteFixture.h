// A suite of the test's own: a common folder with the agent programs it needs in Util
// and its databases in Data, named as the test key's "CommonPath", and the rows the
// databases hold, read through the table classes.
#pragma once

#include "CapturedRun.h"
#include "support/AgentTestSupport.h"

#include <string>
#include <vector>

namespace suite_testing {

class SuiteFolder {
public:
    // The agent programs and their DLLs come from the build's own Util folder, or
    // from the one named.
    SuiteFolder();
    explicit SuiteFolder(const std::wstring& builtAgents);
    ~SuiteFolder();
    SuiteFolder(const SuiteFolder&) = delete;
    SuiteFolder& operator=(const SuiteFolder&) = delete;

    const std::wstring& Common() const { return m_folder.Path(); }
    std::wstring Agent(const wchar_t* name) const { return Common() + L"\\Util\\" + name; }
    // A copy of a bundled phone file in the folder, which the test may damage.
    std::wstring CopyPhone(const wchar_t* name) const;
    // An agent program of the folder, started as the agent launcher starts it, with the
    // test's registry key in its environment.
    CapturedRun RunAgent(const wchar_t* name, const std::wstring& switches) const;

private:
    agent_testing::ScratchFolder m_folder;
    agent_testing::ScopedEnvironment m_key;
};

// The connection manager on the test's registry key.
CapturedRun RunConMgr(const std::wstring& arguments);

// One line per row, "ME 1|Anna Berg|+49 30 1234567|anna@example.org|Family" and so on;
// a line "error 0x..." when the table cannot be read.
std::vector<std::wstring> PhonebookRows(const std::wstring& common);
std::vector<std::wstring> GroupRows(const std::wstring& common);
std::vector<std::wstring> OrganiserRows(const std::wstring& common);

}  // namespace suite_testing
