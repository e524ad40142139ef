// Which data kind and operations an agent program serves, from the stem of its file
// name (the name is stem + family code + ".exe", the stems those of the agent launcher).
#pragma once

#include <string>

namespace agentwork {

enum class DataKind { Phonebook, Organiser, Sms, Mms, Profile, PrivateData };

struct AgentStem {
    const wchar_t* stem;
    DataKind kind;
    const wchar_t* verbs;  // the operation verbs it serves, between blanks
};

const AgentStem kAgentStems[] = {
    {L"PBLoad", DataKind::Phonebook, L" Load "},
    {L"PBWrite", DataKind::Phonebook, L" Write Modify "},
    {L"PBDelete", DataKind::Phonebook, L" Delete DeleteAll "},
    {L"PBMove", DataKind::Phonebook, L" Move "},
    {L"OrgLoad", DataKind::Organiser, L" Load "},
    {L"OrgWrite", DataKind::Organiser, L" Write Modify "},
    {L"OrgDelete", DataKind::Organiser, L" Delete DeleteAll "},
    {L"OrgMove", DataKind::Organiser, L" Move "},
    {L"SmsLoad", DataKind::Sms, L" Load "},
    {L"SmsWrite", DataKind::Sms, L" Write Modify "},
    {L"SmsDelete", DataKind::Sms, L" Delete DeleteAll "},
    {L"SmsSend", DataKind::Sms, L" Send "},
    {L"SetRead", DataKind::Sms, L" SetRead "},
    {L"SmsMove", DataKind::Sms, L" Move "},
    {L"MmsLoad", DataKind::Mms, L" Load "},
    {L"MmsWrite", DataKind::Mms, L" Write Modify "},
    {L"MmsDelete", DataKind::Mms, L" Delete DeleteAll "},
    {L"MmsMove", DataKind::Mms, L" Move "},
    {L"ProfileLoad", DataKind::Profile, L" Load "},
    {L"ProfileWrite", DataKind::Profile, L" Write Modify "},
    {L"ProfileDelete", DataKind::Profile, L" Delete DeleteAll "},
    {L"PrivLock", DataKind::PrivateData, L" Lock "},
};

// The stem that the program file name (without folder) starts with, longest first;
// null when none does.
inline const AgentStem* FindAgentStem(const std::wstring& fileName) {
    const AgentStem* best = nullptr;
    for (const AgentStem& s : kAgentStems) {
        size_t n = wcslen(s.stem);
        if (fileName.compare(0, n, s.stem) == 0 && (!best || n > wcslen(best->stem))) best = &s;
    }
    return best;
}

inline bool ServesVerb(const AgentStem& stem, const std::wstring& verb) {
    return std::wstring(stem.verbs).find(L" " + verb + L" ") != std::wstring::npos;
}

}  // namespace agentwork
