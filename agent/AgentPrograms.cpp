/*
 * Turns an agent's data kind into the file names of its programs, one per operation slot. The same
 * name table is included twice under different macro definitions, first for the stems of each data
 * kind, then for the family codes. The constructor asks which family the current phone belongs to,
 * finds the row of its data kind and joins stem, family code and ".exe" for each slot. The names
 * are fixed at that moment, so a later change of phone leaves an existing object as it was.
 */
#include "AgentPrograms.h"

#include "ROVezo/CurrentPhone.h"
#include "names/AgentProgramNameText.h"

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

// Data kinds not listed have no programs at all; an empty text is an empty slot.
const AgentStems kAgentStems[] = {
#define AGENT_STEMS(kind, load, write, erase, send, setRead, move, lock) \
    {kind,                                                               \
     AGENT_NAME_TEXT(load),                                              \
     AGENT_NAME_TEXT(write),                                             \
     AGENT_NAME_TEXT(erase),                                             \
     AGENT_NAME_TEXT(send),                                              \
     AGENT_NAME_TEXT(setRead),                                           \
     AGENT_NAME_TEXT(move),                                              \
     AGENT_NAME_TEXT(lock)},
#define AGENT_FAMILY(question, code)
#include "names/AgentProgramNames.table"
#undef AGENT_STEMS
#undef AGENT_FAMILY
};

// The questions of the family rows; the last one is every other phone.
struct FamilyQuestions {
    static bool IsVelmor3GModel(const CCurrentPhone& phone) { return phone.IsVelmor3GModel(); }
    static bool IsVelmor25GModel(const CCurrentPhone& phone) { return phone.IsVelmor25GModel(); }
    static bool IsTrisk3GModel(const CCurrentPhone& phone) { return phone.IsTrisk3GModel(); }
    static bool AnyOtherModel(const CCurrentPhone&) { return true; }
};

struct FamilyCode {
    // Plain function pointers, which is why the phone's member functions are wrapped in static
    // ones of this signature.
    bool (*pfnIsFamily)(const CCurrentPhone&);
    const wchar_t* pszCode;
};

const FamilyCode kFamilyCodes[] = {
#define AGENT_STEMS(kind, load, write, erase, send, setRead, move, lock)
#define AGENT_FAMILY(question, code) {&FamilyQuestions::question, AGENT_NAME_TEXT(code)},
#include "names/AgentProgramNames.table"
#undef AGENT_STEMS
#undef AGENT_FAMILY
};

const wchar_t* CurrentFamilyCode() {
    const CCurrentPhone& phone = CurrentPhone();
    // The first family that answers yes wins, so the catch-all row must stay behind the specific
    // ones.
    for (const FamilyCode& family : kFamilyCodes) {
        if (family.pfnIsFamily(phone)) return family.pszCode;
    }
    return L"";
}

// Stem PBLoad with family R610 gives "PBLoadR610.exe". An empty stem must give an empty name, or
// the slot would hold "R610.exe" and look filled.
CString ProgramName(const wchar_t* pszStem, const wchar_t* pszFamily) {
    return *pszStem ? CString(pszStem) + pszFamily + L".exe" : CString();
}

}  // namespace

CAgentPrograms::CAgentPrograms(ComnAgentType eType) {
    const wchar_t* pszFamily = CurrentFamilyCode();
    for (const AgentStems& stems : kAgentStems) {
        // A data kind without a row falls through the loop, and all slots keep the empty text they
        // were constructed with.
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
