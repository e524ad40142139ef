#include "ROVezo/ComnAgent.h"

#include <VIRev.h>

#include "AgentPrograms.h"
#include "core/MemoryTokens.h"

bool CComnAgent::m_fRunning = false;

namespace {

constexpr unsigned long kNoTimeLimit = 0xFFFFFFFF;
constexpr unsigned long kPasswordLockTimeoutMs = 5000;

// A blank or a tab would end the switch on the agent's side, a double quote would change how
// its line is split, and a null would end the line early: such a password cannot arrive whole.
bool IsPasswordRefused(const CString& strPassword) {
    for (int i = 0; i < strPassword.GetLength(); ++i) {
        const wchar_t c = strPassword[i];
        if (c == L' ' || c == L'\t' || c == L'"' || c == L'\0') return true;
    }
    return false;
}

HWND HandleOf(CWnd* pWnd) { return pWnd ? pWnd->GetSafeHwnd() : nullptr; }

CString Formatted(const wchar_t* pszFormat, int nValue) {
    CString strText;
    strText.Format(pszFormat, nValue);
    return strText;
}

CString LoadOperation(MobileStorage eMemory) {
    switch (eMemory) {
    case MOBILE_ME: return CString(L"Load /MEM:") + rovezo::kOwnMemoryToken;
    case MOBILE_SM: return CString(L"Load /MEM:") + rovezo::kSimMemoryToken;
    default: return L"Load /MEM:ALL";
    }
}

// The target decides before the memory does.
CString MoveOperation(Storage eTarget, MobileStorage eMemory) {
    if (eTarget == STORAGE_PC) return L"Move /MEM:PC";
    return CString(L"Move /MEM:") + (eMemory == MOBILE_SM ? rovezo::kSimMemoryToken : rovezo::kOwnMemoryToken);
}

}  // namespace

CComnAgent::CComnAgent(const wchar_t*, ComnAgentType eType) : m_pPrograms(new CAgentPrograms(eType)) {}

CComnAgent::CComnAgent(const CComnAgent& other) : m_pPrograms(new CAgentPrograms(*other.m_pPrograms)) {}

CComnAgent::~CComnAgent() { delete m_pPrograms; }

CComnAgent& CComnAgent::operator=(const CComnAgent& other) {
    if (this != &other) {
        CAgentPrograms* pCopy = new CAgentPrograms(*other.m_pPrograms);
        delete m_pPrograms;
        m_pPrograms = pCopy;
    }
    return *this;
}

bool CComnAgent::Load(CWnd* pWnd, MobileStorage eMemory) {
    return Run(m_pPrograms->m_strLoad, pWnd, LoadOperation(eMemory));
}

bool CComnAgent::Write(CWnd* pWnd) { return Run(m_pPrograms->m_strWrite, pWnd, L"Write"); }

bool CComnAgent::Modify(CWnd* pWnd) { return Run(m_pPrograms->m_strWrite, pWnd, L"Modify"); }

bool CComnAgent::Erase(CWnd* pWnd) { return Run(m_pPrograms->m_strDelete, pWnd, L"Delete"); }

bool CComnAgent::EraseAll(CWnd* pWnd, OrvaneType eType) {
    return Run(m_pPrograms->m_strDelete, pWnd, Formatted(L"DeleteAll /TYPE:%d", eType));
}

bool CComnAgent::Send(CWnd* pWnd) { return Run(m_pPrograms->m_strSend, pWnd, L"Send"); }

bool CComnAgent::SetRead(CWnd*) { return Run(m_pPrograms->m_strSetRead, nullptr, L"SetRead"); }

bool CComnAgent::Move(CWnd* pWnd, Storage eTarget, MobileStorage eMemory) {
    return Run(m_pPrograms->m_strMove, pWnd, MoveOperation(eTarget, eMemory));
}

bool CComnAgent::Move(CWnd* pWnd, OrvaneType eType) {
    return Run(m_pPrograms->m_strMove, pWnd, Formatted(L"Move /TYPE:%d", eType));
}

bool CComnAgent::Lock(CWnd* pWnd) { return Run(m_pPrograms->m_strLock, pWnd, L"Lock", kNoTimeLimit); }

bool CComnAgent::Lock(CWnd* pWnd, CString strPassword) {
    if (IsPasswordRefused(strPassword)) return false;
    CString strOperation;
    strOperation.Format(L"Lock /PWD:%s", strPassword.GetString());
    return Run(m_pPrograms->m_strLock, pWnd, strOperation, kPasswordLockTimeoutMs);
}

CString CComnAgent::GetCommandLineW(const CString& strProgram, HWND hWnd, CString strOperation) {
    CString strPath = GetCommonPath() ^ CString(L"Util");
    strPath = strPath ^ strProgram;
    CString strLine;
    // A window handle has 32 significant bits in 32- and 64-bit processes alike (so that
    // both can share windows), so the 32-bit "%X" keeps all of them in either build.
    strLine.Format(L"%s /WND:%X /OP:%s", strPath.GetString(), static_cast<unsigned>(HandleToULong(hWnd)),
                   strOperation.GetString());
    return strLine;
}

bool CComnAgent::Run(const CString& strProgram, CWnd* pWnd, const CString& strOperation, unsigned long nTimeoutMs) {
    const CString strLine = GetCommandLineW(strProgram, HandleOf(pWnd), strOperation);
    if (CreateProcessAndWait(strLine, nTimeoutMs, 0)) return true;
    // A program that did not start, or did not end in time, is the developer's to find
    // (an SDK build without the agents, say): the debug trace names it; the last error stays
    // for the caller.
    const DWORD error = GetLastError();
    if (error != ERROR_SUCCESS) {
        CString strTrace;
        strTrace.Format(L"ROVezo: the agent \"%s\" did not %s (error %lu)\n", strLine.GetString(),
                        error == ERROR_TIMEOUT ? L"end in time" : L"start", error);
        OutputDebugStringW(strTrace);
        SetLastError(error);
    }
    return false;
}
