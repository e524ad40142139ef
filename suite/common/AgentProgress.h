// How the suite's agent programs report to the window named by /WND: on their command line.
//
// 1. At its start an agent sends WM_COPYDATA with dwData kAgentStartedTag and, as data,
//    its command line in UTF-16 without a terminating null, cut after "/PWD:" so that a
//    password never leaves the program.
// 2. While it works it sends the registered message "OVWM_AGENT_PROGRESS" with wParam the
//    number of records done and lParam the number of records in all; the last message has
//    wParam equal to lParam.
// 3. Its exit code tells the result: kAgentSucceeded or one of the failures below.
// It serves the application whose registry key is in the environment variable
// kRegistryKeyVariable, which the application sets before it starts an agent.
// Every send gives up after kAgentSendTimeoutMs, so that a window that does not answer
// cannot hold the agent; window 0 gets no reports.
//
// An agent changes its database in one transaction: all of its rows or none. While
// another program changes the same database it waits, up to kAgentDatabaseWaitSeconds
// for each step (the start of its transaction, its commit); when that runs out it
// exits with kAgentDatabaseBusy and has changed nothing.
#pragma once

#include <windows.h>

#define OVWM_AGENT_PROGRESS_NAME L"OVWM_AGENT_PROGRESS"

namespace suitecommon {

constexpr ULONG_PTR kAgentStartedTag = 0x4F564147;  // "OVAG"
constexpr UINT kAgentSendTimeoutMs = 5000;
constexpr const wchar_t* kRegistryKeyVariable = L"ROVEZO_REGISTRY_KEY";
constexpr LONG kAgentDatabaseWaitSeconds = 30;

enum AgentExitCode : int {
    kAgentSucceeded = 0,
    kAgentFailed = 1,          // the phone or the databases could not be used
    kAgentBadCommandLine = 2,  // the command line is not one the launcher builds
    kAgentNoRegistryKey = 3,   // no application registry key in kRegistryKeyVariable
    kAgentNotSupported = 4,    // no such operation for this data kind
    // A phone that speaks AT commands (the report names the command and its answer):
    kAgentPhoneSilent = 5,      // it does not answer, or its port went away
    kAgentPhoneNonsense = 6,    // it answers without a result code or with what makes no sense
    kAgentPhoneRefused = 7,     // it answers ERROR, +CME ERROR: <n> or +CMS ERROR: <n>
    kAgentPhonePartlyDone = 8,  // it failed after some records: the report says how many; the databases are unchanged
    kAgentDatabaseBusy = 9,     // another program held the database too long; nothing changed
};

}  // namespace suitecommon
