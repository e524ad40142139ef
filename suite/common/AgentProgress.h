// How the suite's agent programs report to the window named by /WND: on their command line.
//
// 1. At its start an agent sends WM_COPYDATA with dwData kAgentStartedTag and, as data,
//    its command line in UTF-16 without a terminating null, cut after "/PWD:" so that a
//    password never leaves the program.
// 2. While it works it sends the registered message "OVWM_AGENT_PROGRESS" with wParam the
//    number of records done and lParam the number of records in all. Its work comes in
//    runs of records (a load of the phonebook: the entries, then the groups); of each run
//    the window gets, in order, the first record, at most one report every
//    kAgentProgressIntervalMs, and the last, with wParam equal to lParam. A run the agent
//    stops short of ends with the report of where it stopped.
//    The reports carry numbers only and need no answer: they are sent without waiting
//    (SendNotifyMessage, so a wait that handles sent messages handles them), but for the
//    last of a run, which waits, so that when the agent ends its window has handled every
//    report.
// 3. Its exit code tells the result: kAgentSucceeded or one of the failures below.
// It serves the application whose registry key is in the environment variable
// kRegistryKeyVariable, which the application sets before it starts an agent.
// A send that waits gives up after kAgentSendTimeoutMs; once one has failed, the agent
// waits for that window no more, so a window that does not answer holds the agent at most
// that long in all. Window 0 gets no reports.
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
constexpr ULONGLONG kAgentProgressIntervalMs = 50;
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
    // Records of the phone could not be read (the report names each by memory and index,
    // and why): they stay on the phone as they are and nothing stands for them on the PC;
    // the rest was done. An operation that would write over one of them does nothing.
    kAgentPhoneUnreadable = 13,
};

}  // namespace suitecommon
