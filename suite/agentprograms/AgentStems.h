// Which data kind and operations an agent program serves, from the stem of its file
// name (the name is stem + family code + ".exe", the stems those of the agent launcher).
#pragma once

#include <ROVezo/Types.h>

#include <cwchar>
#include <string>

#include "AgentProgramNameText.h"

namespace agentprograms {

enum class DataKind { Phonebook, Organiser, Sms, Mms, Profile, PrivateData };

struct AgentStem {
    const wchar_t* stem;
    DataKind kind;
    const wchar_t* verbs;  // the operation verbs it serves, between blanks
};

// The data kinds of the launcher's table rows; the lock program serves the private data
// whichever data kind's row names it. Empty slots give empty stems, which name nothing.
constexpr DataKind DataKindOf(ComnAgentType eType) {
    return eType == AGENT_PHONEBOOK   ? DataKind::Phonebook
           : eType == AGENT_ORGANISER ? DataKind::Organiser
           : eType == AGENT_SMS       ? DataKind::Sms
           : eType == AGENT_MMS       ? DataKind::Mms
                                      : DataKind::Profile;
}

const AgentStem kAgentStems[] = {
#define AGENT_STEMS(kind, load, write, erase, send, setRead, move, lock)   \
    {AGENT_NAME_TEXT(load), DataKindOf(kind), L" Load "},                  \
        {AGENT_NAME_TEXT(write), DataKindOf(kind), L" Write Modify "},     \
        {AGENT_NAME_TEXT(erase), DataKindOf(kind), L" Delete DeleteAll "}, \
        {AGENT_NAME_TEXT(send), DataKindOf(kind), L" Send "},              \
        {AGENT_NAME_TEXT(setRead), DataKindOf(kind), L" SetRead "},        \
        {AGENT_NAME_TEXT(move), DataKindOf(kind), L" Move "},              \
        {AGENT_NAME_TEXT(lock), DataKind::PrivateData, L" Lock "},
#define AGENT_FAMILY(question, code)
#include "AgentProgramNames.table"
#undef AGENT_STEMS
#undef AGENT_FAMILY
};

// The stem that the program file name (without folder) starts with, longest first;
// null when none does.
inline const AgentStem* FindAgentStem(const std::wstring& fileName) {
    const AgentStem* best = nullptr;
    for (const AgentStem& s : kAgentStems) {
        size_t n = wcslen(s.stem);
        if (n && fileName.compare(0, n, s.stem) == 0 && (!best || n > wcslen(best->stem))) best = &s;
    }
    return best;
}

inline bool ServesVerb(const AgentStem& stem, const std::wstring& verb) {
    return std::wstring(stem.verbs).find(L" " + verb + L" ") != std::wstring::npos;
}

}  // namespace agentprograms
