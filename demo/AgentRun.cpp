#include "AgentRun.h"

namespace demo {

struct CAgentRun::Work {
    const AgentCommand* command;
    CComnAgent agent;  // built on the window's thread: the programs of the phone connected at the click
    CWnd* window;
    HWND hWnd;  // where the result goes, read before the run
    UINT doneMessage;
};

CAgentRun::~CAgentRun() { Finish(); }

bool CAgentRun::Start(const AgentCommand& command, CWnd* pWnd, UINT nDoneMessage) {
    if (Running()) return false;
    auto work = std::make_unique<Work>(
        Work{&command, CComnAgent(command.what, command.type), pWnd, pWnd->m_hWnd, nDoneMessage});
    HANDLE thread = CreateThread(nullptr, 0, &ThreadMain, work.get(), 0, nullptr);
    if (!thread) return false;
    work.release();
    m_thread.Reset(thread);
    m_pCommand = &command;
    return true;
}

void CAgentRun::Finish() {
    if (!m_thread) return;
    WaitForSingleObject(m_thread.Get(), INFINITE);
    m_thread.Reset();
}

DWORD WINAPI CAgentRun::ThreadMain(void* pWork) {
    std::unique_ptr<Work> work(static_cast<Work*>(pWork));
    const bool ok = RunAgent(*work->command, work->agent, work->window);
    ::PostMessageW(work->hWnd, work->doneMessage, ok ? 1 : 0, 0);
    return 0;
}

}  // namespace demo
