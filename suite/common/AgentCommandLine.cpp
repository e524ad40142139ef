#include "AgentCommandLine.h"

#include "core/MemoryTokens.h"

#include <algorithm>
#include <iterator>

namespace suitecommon {

namespace {

constexpr std::wstring_view kWindowSwitch = L" /WND:";
constexpr std::wstring_view kOperationSwitch = L" /OP:";
constexpr std::wstring_view kPasswordSwitch = L"/PWD:";

enum class ValueKind { None, Token, Number, Password };

// Every operation text the launcher builds.
struct OperationForm {
    std::wstring_view verb;
    std::wstring_view option;
    ValueKind kind;
    std::wstring_view tokens[3];
};

constexpr std::wstring_view kME = rovezo::kOwnMemoryToken, kSM = rovezo::kSimMemoryToken;

constexpr OperationForm kOperationForms[] = {
    // verb          option   value               tokens
    {L"Load", L"MEM", ValueKind::Token, {kME, kSM, L"ALL"}},
    {L"Write", L"", ValueKind::None, {}},
    {L"Modify", L"", ValueKind::None, {}},
    {L"Delete", L"", ValueKind::None, {}},
    {L"DeleteAll", L"TYPE", ValueKind::Number, {}},
    {L"Send", L"", ValueKind::None, {}},
    {L"SetRead", L"", ValueKind::None, {}},
    {L"Move", L"MEM", ValueKind::Token, {L"PC", kSM, kME}},
    {L"Move", L"TYPE", ValueKind::Number, {}},
    {L"Lock", L"", ValueKind::None, {}},
    {L"Lock", L"PWD", ValueKind::Password, {}},
};

bool IsDigit(wchar_t c) { return c >= L'0' && c <= L'9'; }

// As "%X" writes a 32-bit value: 1 to 8 upper-case digits, no leading zero.
bool ParseWindow(std::wstring_view text, unsigned long& window) {
    if (text.empty() || text.size() > 8 || (text.size() > 1 && text[0] == L'0')) return false;
    unsigned long value = 0;
    for (wchar_t c : text) {
        unsigned digit;
        if (IsDigit(c)) digit = c - L'0';
        else if (c >= L'A' && c <= L'F') digit = c - L'A' + 10;
        else return false;
        value = value * 16 + digit;
    }
    window = value;
    return true;
}

// As "%d" writes a 32-bit value.
bool IsDecimalInt(std::wstring_view text) {
    std::wstring_view digits = text.substr(!text.empty() && text[0] == L'-' ? 1 : 0);
    if (digits.empty() || digits.size() > 10 || (digits[0] == L'0' && (digits.size() > 1 || text[0] == L'-')))
        return false;
    long long value = 0;
    for (wchar_t c : digits) {
        if (!IsDigit(c)) return false;
        value = value * 10 + (c - L'0');
    }
    return text[0] == L'-' ? value <= 2147483648LL : value <= 2147483647LL;
}

bool IsValidValue(const OperationForm& form, std::wstring_view value) {
    switch (form.kind) {
    case ValueKind::None: return value.empty();
    case ValueKind::Token:
        return !value.empty() &&
               std::find(std::begin(form.tokens), std::end(form.tokens), value) != std::end(form.tokens);
    case ValueKind::Number: return IsDecimalInt(value);
    case ValueKind::Password: return value.find_first_of(L" \t\"") == std::wstring_view::npos;
    }
    return false;
}

// "Verb" or "Verb /OPTION:value".
bool ParseOperation(std::wstring_view text, AgentRequest& request) {
    size_t blank = text.find(L' ');
    std::wstring_view verb = text.substr(0, blank);
    std::wstring_view option, value;
    if (blank != std::wstring_view::npos) {
        std::wstring_view rest = text.substr(blank + 1);
        size_t colon = rest.find(L':');
        if (rest.size() < 2 || rest[0] != L'/' || colon == std::wstring_view::npos) return false;
        option = rest.substr(1, colon - 1);
        value = rest.substr(colon + 1);
        if (option.empty()) return false;
    }
    for (const OperationForm& form : kOperationForms) {
        if (form.verb != verb || form.option != option) continue;
        if (!IsValidValue(form, value)) return false;
        request.verb = verb;
        request.option = option;
        request.value = value;
        return true;
    }
    return false;
}

}  // namespace

size_t ProgramPathLength(std::wstring_view line) { return line.rfind(kWindowSwitch); }

bool ParseAgentCommandLine(std::wstring_view line, AgentRequest& request) {
    const size_t pathLength = ProgramPathLength(line);
    if (pathLength == std::wstring_view::npos || pathLength == 0) return false;
    std::wstring_view rest = line.substr(pathLength + kWindowSwitch.size());
    const size_t operationAt = rest.find(kOperationSwitch);
    if (operationAt == std::wstring_view::npos || !ParseWindow(rest.substr(0, operationAt), request.window))
        return false;
    request.program = line.substr(0, pathLength);
    return ParseOperation(rest.substr(operationAt + kOperationSwitch.size()), request);
}

std::wstring WithoutPassword(std::wstring_view line) {
    size_t at = line.find(kPasswordSwitch);
    return std::wstring(at == std::wstring_view::npos ? line : line.substr(0, at + kPasswordSwitch.size()));
}

}  // namespace suitecommon
