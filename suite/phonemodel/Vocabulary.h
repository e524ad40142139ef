// The phone's kinds of things and the token that names each, defined here once: the
// phone file, the agents' operation texts, the PC-side tables and AT commands all spell
// them so.
#pragma once

#include "core/MemoryTokens.h"

#include <string>
#include <string_view>

namespace phonemodel {

// A value and its token.
template <class TValue>
struct Token {
    TValue value;
    const wchar_t* text;
};

enum class Memory { ME = 0, SM = 1 };
inline constexpr Token<Memory> kMemoryTokens[] = {
    {Memory::ME, rovezo::kOwnMemoryToken},
    {Memory::SM, rovezo::kSimMemoryToken},
};

enum class SmsBox { Inbox = 0, Sent = 1, Outbox = 2, Drafts = 3 };
inline constexpr Token<SmsBox> kSmsBoxTokens[] = {
    {SmsBox::Inbox, L"inbox"},
    {SmsBox::Sent, L"sent"},
    {SmsBox::Outbox, L"outbox"},
    {SmsBox::Drafts, L"drafts"},
};

enum class OrgKind { Schedule = 0, Anniversary = 1, Todo = 2, Miscellaneous = 3, Memo = 4 };
// An organiser kind also has the words a person reads for it.
struct OrgKindToken : Token<OrgKind> {
    const wchar_t* words;
};
inline constexpr OrgKindToken kOrgKindTokens[] = {
    {{OrgKind::Schedule, L"schedule"}, L"schedule"},
    {{OrgKind::Anniversary, L"anniversary"}, L"anniversary"},
    {{OrgKind::Todo, L"todo"}, L"to-do"},
    {{OrgKind::Miscellaneous, L"miscellaneous"}, L"miscellaneous"},
    {{OrgKind::Memo, L"memo"}, L"memo"},
};

constexpr const auto& TokensOf(Memory) { return kMemoryTokens; }
constexpr const auto& TokensOf(SmsBox) { return kSmsBoxTokens; }
constexpr const auto& TokensOf(OrgKind) { return kOrgKindTokens; }

// The token of a value; "" for a value outside its table.
template <class TValue>
const wchar_t* TokenOf(TValue value) {
    for (const auto& t : TokensOf(value))
        if (t.value == value) return t.text;
    return L"";
}

// The token in the narrow text of AT commands (the tokens are ASCII).
template <class TValue>
std::string NarrowTokenOf(TValue value) {
    const std::wstring_view text = TokenOf(value);
    return std::string(text.begin(), text.end());
}

// False, with rValue untouched, for a text that is no token of the kind.
template <class TValue>
bool FromToken(std::wstring_view text, TValue& rValue) {
    for (const auto& t : TokensOf(rValue))
        if (text == t.text) {
            rValue = t.value;
            return true;
        }
    return false;
}

template <class TValue>
bool FromToken(std::string_view text, TValue& rValue) {
    const std::wstring wide(text.begin(), text.end());
    return FromToken(std::wstring_view(wide), rValue);
}

}  // namespace phonemodel
