// One agent operation at a time, run on a thread of its own, so that the window keeps
// painting and answering while the agent works; the window learns the result from a
// posted message.
#pragma once

#include "AgentCommands.h"

#include "core/Handle.h"

#include <memory>

namespace demo {

class CAgentRun {
public:
    CAgentRun() = default;
    // Waits for a run still going: the agent ends by itself.
    ~CAgentRun();
    CAgentRun(const CAgentRun&) = delete;
    CAgentRun& operator=(const CAgentRun&) = delete;

    // Starts the command's agent for the window, which gets nDoneMessage with wParam 1
    // (done) or 0 (failed) at the end. False when a run is going or no thread could start.
    bool Start(const AgentCommand& command, CWnd* pWnd, UINT nDoneMessage);
    bool Running() const { return static_cast<bool>(m_thread); }
    // The command of the run going, or of the run that just ended; null before any.
    const AgentCommand* Command() const { return m_pCommand; }
    // After the done message: the thread is over.
    void Finish();

private:
    struct Work;
    static DWORD WINAPI ThreadMain(void* pWork);

    const AgentCommand* m_pCommand = nullptr;
    rovezo::UniqueHandle m_thread;
};

}  // namespace demo
