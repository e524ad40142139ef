#include "AgentReporter.h"

#include "AgentProgress.h"

namespace agentprograms {

CAgentReporter::CAgentReporter(HWND hWnd)
    : m_hWnd(hWnd && IsWindow(hWnd) ? hWnd : nullptr),
      m_nProgressMessage(RegisterWindowMessageW(OVWM_AGENT_PROGRESS_NAME)) {}

void CAgentReporter::Started(const std::wstring& strLine) const {
    if (!m_hWnd) return;
    COPYDATASTRUCT data{};
    data.dwData = suitecommon::kAgentStartedTag;
    data.cbData = static_cast<DWORD>(strLine.size() * sizeof(wchar_t));
    data.lpData = const_cast<wchar_t*>(strLine.data());
    DWORD_PTR result = 0;
    SendMessageTimeoutW(m_hWnd, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data), SMTO_ABORTIFHUNG,
                        suitecommon::kAgentSendTimeoutMs, &result);
}

void CAgentReporter::Progress(size_t nDone, size_t nTotal) const {
    if (!m_hWnd || !m_nProgressMessage) return;
    DWORD_PTR result = 0;
    SendMessageTimeoutW(m_hWnd, m_nProgressMessage, static_cast<WPARAM>(nDone), static_cast<LPARAM>(nTotal),
                        SMTO_ABORTIFHUNG, suitecommon::kAgentSendTimeoutMs, &result);
}

}  // namespace agentprograms
