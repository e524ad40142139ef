#include "AgentReporter.h"

#include "AgentProgress.h"

namespace agentprograms {

CAgentReporter::CAgentReporter(HWND hWnd)
    : m_hWnd(hWnd && IsWindow(hWnd) ? hWnd : nullptr),
      m_nProgressMessage(RegisterWindowMessageW(OVWM_AGENT_PROGRESS_NAME)) {}

CAgentReporter::~CAgentReporter() {
    if (m_bLeftOut) Report(m_nLeftDone, m_nLeftTotal, true);
}

void CAgentReporter::Started(const std::wstring& strLine) const {
    if (!m_hWnd) return;
    COPYDATASTRUCT data{};
    data.dwData = suitecommon::kAgentStartedTag;
    data.cbData = static_cast<DWORD>(strLine.size() * sizeof(wchar_t));
    data.lpData = const_cast<wchar_t*>(strLine.data());
    SendWaiting(WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data));  // its data lives only as long as the send
}

void CAgentReporter::Progress(size_t nDone, size_t nTotal) const {
    if (!m_hWnd || !m_nProgressMessage) return;
    m_bLeftOut = !m_pace.Due(nDone, nTotal, GetTickCount64());
    if (m_bLeftOut) {
        m_nLeftDone = nDone;
        m_nLeftTotal = nTotal;
        return;
    }
    Report(nDone, nTotal, nDone == nTotal);
}

void CAgentReporter::Report(size_t nDone, size_t nTotal, bool bWait) const {
    const WPARAM wParam = static_cast<WPARAM>(nDone);
    const LPARAM lParam = static_cast<LPARAM>(nTotal);
    // No report needs the window's answer, only that the window has handled the reports
    // before the agent ends (and so before the launcher's wait does): the others are
    // queued for it as sent messages, in order, which that wait handles.
    if (bWait && m_bWindowAnswers) SendWaiting(m_nProgressMessage, wParam, lParam);
    else SendNotifyMessageW(m_hWnd, m_nProgressMessage, wParam, lParam);
}

void CAgentReporter::SendWaiting(UINT message, WPARAM wParam, LPARAM lParam) const {
    DWORD_PTR result = 0;
    m_bWindowAnswers = SendMessageTimeoutW(m_hWnd, message, wParam, lParam, SMTO_ABORTIFHUNG,
                                           suitecommon::kAgentSendTimeoutMs, &result) != 0;
}

}  // namespace agentprograms
