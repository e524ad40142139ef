// The agent's reports to the window of its command line (see agents/AgentProgress.h).
#pragma once

#include <windows.h>

#include <string>

namespace agentprograms {

class CAgentReporter {
public:
    explicit CAgentReporter(HWND hWnd);
    // The command line, without a password.
    void Started(const std::wstring& strLine) const;
    void Progress(size_t nDone, size_t nTotal) const;

private:
    HWND m_hWnd;
    UINT m_nProgressMessage;
};

}  // namespace agentprograms
