#include "agent/AgentPrograms.h"

#include "ROVezo/CurrentPhone.h"

// The agents' build installs the stand-in agent program under every name these two tables
// give: it reads the rows that begin with "{AGENT_" and "{&CCurrentPhone::" or "{nullptr,".

namespace {

struct AgentStems {
    ComnAgentType eType;
    const wchar_t* pszLoad;
    const wchar_t* pszWrite;
    const wchar_t* pszDelete;
    const wchar_t* pszSend;
    const wchar_t* pszSetRead;
    const wchar_t* pszMove;
    const wchar_t* pszLock;
};

// Data kinds not listed have no programs at all.
const AgentStems kAgentStems[] = {
    // data kind         load            write            delete            send         set-read     move        lock
    {AGENT_PHONEBOOK,    L"PBLoad",      L"PBWrite",      L"PBDelete",      nullptr,     nullptr,     L"PBMove",  L"PrivLock"},
    {AGENT_ORGANISER,    L"OrgLoad",     L"OrgWrite",     L"OrgDelete",     nullptr,     nullptr,     L"OrgMove", L"PrivLock"},
    {AGENT_NO_PROGRAMS,  nullptr,        nullptr,         nullptr,          nullptr,     nullptr,     nullptr,    nullptr},
    {AGENT_SMS,          L"SmsLoad",     L"SmsWrite",     L"SmsDelete",     L"SmsSend",  L"SetRead",  L"SmsMove", L"PrivLock"},
    {AGENT_MMS,          L"MmsLoad",     L"MmsWrite",     L"MmsDelete",     nullptr,     nullptr,     L"MmsMove", L"PrivLock"},
    {AGENT_PROFILE,      L"ProfileLoad", L"ProfileWrite", L"ProfileDelete", nullptr,     nullptr,     nullptr,    nullptr},
};

struct FamilyCode {
    bool (CCurrentPhone::*pfnIsFamily)() const;
    const wchar_t* pszCode;
};

// Asked in this order; the first family that answers true decides. The last row, without a
// question, is every other phone.
const FamilyCode kFamilyCodes[] = {
    {&CCurrentPhone::IsVelmor3GModel,  L"Obex"},
    {&CCurrentPhone::IsVelmor25GModel, L"H650"},
    {&CCurrentPhone::IsTrisk3GModel,   L"N320"},
    {nullptr,                          L"R610"},
};

const wchar_t* CurrentFamilyCode() {
    const CCurrentPhone& phone = CurrentPhone();
    const FamilyCode* family = kFamilyCodes;
    while (family->pfnIsFamily && !(phone.*family->pfnIsFamily)()) ++family;
    return family->pszCode;
}

CString ProgramName(const wchar_t* pszStem, const wchar_t* pszFamily) {
    return pszStem ? CString(pszStem) + pszFamily + L".exe" : CString();
}

}  // namespace

CAgentPrograms::CAgentPrograms(ComnAgentType eType) {
    const wchar_t* pszFamily = CurrentFamilyCode();
    for (const AgentStems& stems : kAgentStems) {
        if (stems.eType != eType) continue;
        m_strLoad = ProgramName(stems.pszLoad, pszFamily);
        m_strWrite = ProgramName(stems.pszWrite, pszFamily);
        m_strDelete = ProgramName(stems.pszDelete, pszFamily);
        m_strSend = ProgramName(stems.pszSend, pszFamily);
        m_strSetRead = ProgramName(stems.pszSetRead, pszFamily);
        m_strMove = ProgramName(stems.pszMove, pszFamily);
        m_strLock = ProgramName(stems.pszLock, pszFamily);
        return;
    }
}
