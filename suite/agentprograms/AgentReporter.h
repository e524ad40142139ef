// The agent's reports to the window of its command line (see suite/common/AgentProgress.h).
#pragma once

#include "ReportPace.h"

#include <windows.h>

#include <string>

namespace agentprograms {

class CAgentReporter {
public:
    explicit CAgentReporter(HWND hWnd);
    // Reports the last record that the pace left out, so that the window's last report is
    // where the work stopped.
    ~CAgentReporter();
    CAgentReporter(const CAgentReporter&) = delete;
    CAgentReporter& operator=(const CAgentReporter&) = delete;

    // The command line, without a password.
    void Started(const std::wstring& strLine) const;
    // The record nDone of nTotal is done; reported when the pace says so.
    void Progress(size_t nDone, size_t nTotal) const;

private:
    // bWait: the send waits for the window, unless the window once failed to answer.
    void Report(size_t nDone, size_t nTotal, bool bWait) const;
    // A send that waits for the window's answer; one that fails or times out ends waiting.
    void SendWaiting(UINT message, WPARAM wParam, LPARAM lParam) const;

    HWND m_hWnd;
    UINT m_nProgressMessage;
    // What is reported when is the reporter's own business, not a change of the work.
    mutable CReportPace m_pace;
    mutable bool m_bWindowAnswers = true;
    mutable bool m_bLeftOut = false;
    mutable size_t m_nLeftDone = 0, m_nLeftTotal = 0;
};

}  // namespace agentprograms
