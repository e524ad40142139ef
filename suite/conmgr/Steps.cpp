#include "Steps.h"

#include "PhoneFunctions.h"
#include "PhoneFile.h"
#include "TextFile.h"

#include <algorithm>
#include <map>

namespace conmgr {

namespace {

constexpr DWORD kMaxWaitMs = 60000;
constexpr DWORD kDefaultEveryMs = 1000;
constexpr DWORD kMaxWatchMs = 24 * 3600 * 1000;

struct Command {
    const wchar_t* name;
    StepKind kind;
    std::vector<const wchar_t*> required;
    std::vector<const wchar_t*> optional;
};

const Command kCommands[] = {
    {L"connect", StepKind::Connect, {L"model", L"sn", L"port"}, {L"device", L"mtp", L"phone", L"func"}},
    {L"disconnect", StepKind::Disconnect, {}, {}},
    {L"attach", StepKind::Attach, {L"port", L"model", L"sn"}, {}},
    {L"detach", StepKind::Detach, {L"port"}, {}},
    {L"wait", StepKind::Wait, {}, {}},
    {L"probe", StepKind::Probe, {L"port"}, {L"device", L"phone", L"func"}},
    {L"watch", StepKind::Watch, {L"ports"}, {L"device", L"phone", L"func", L"every", L"for"}},
};

bool Fail(std::wstring& rError, const std::wstring& why) {
    rError = why;
    return false;
}

bool ParseNumber(const std::wstring& text, DWORD high, DWORD& rValue) {
    if (text.empty() || text.size() > 9 || text.find_first_not_of(L"0123456789") != std::wstring::npos) return false;
    rValue = static_cast<DWORD>(std::stoul(text));
    return rValue <= high;
}

bool CheckText(const std::map<std::wstring, std::wstring>& args, const wchar_t* key, size_t maxChars, bool noSemicolon,
               std::wstring& rError) {
    auto it = args.find(key);
    if (it == args.end()) return true;
    if (it->second.size() > maxChars)
        return Fail(rError, std::wstring(key) + L" is longer than " + std::to_wstring(maxChars) + L" characters");
    if (noSemicolon && it->second.find(L';') != std::wstring::npos)
        return Fail(rError, std::wstring(key) + L" may not hold \";\"");
    return true;
}

std::wstring FullPath(const std::wstring& name, const std::wstring& baseFolder) {
    bool absolute = (name.size() > 1 && name[1] == L':') || (!name.empty() && (name[0] == L'\\' || name[0] == L'/'));
    std::wstring joined = absolute || baseFolder.empty() ? name : baseFolder + L"\\" + name;
    wchar_t full[MAX_PATH];
    DWORD n = GetFullPathNameW(joined.c_str(), MAX_PATH, full, nullptr);
    return n > 0 && n < MAX_PATH ? std::wstring(full, n) : joined;
}

bool ParseFunctions(const std::wstring& list, std::vector<std::wstring>& rFunctions, std::wstring& rError) {
    size_t pos = 0;
    while (pos <= list.size() && !list.empty()) {
        size_t end = list.find(L',', pos);
        if (end == std::wstring::npos) end = list.size();
        std::wstring name = list.substr(pos, end - pos);
        bool known = false;
        for (const wchar_t* f : kPhoneFunctions) known = known || name == f;
        if (!known) {
            std::wstring all;
            for (const wchar_t* f : kPhoneFunctions) all += std::wstring(all.empty() ? L"" : L", ") + f;
            return Fail(rError, L"unknown phone function \"" + name + L"\" (known: " + all + L")");
        }
        rFunctions.push_back(name);
        pos = end + 1;
    }
    return true;
}

}  // namespace

bool Tokenize(const std::wstring& line, std::vector<std::wstring>& rTokens, std::wstring& rError) {
    rTokens.clear();
    std::wstring token;
    bool inToken = false, quoted = false;
    for (wchar_t c : line) {
        if (c == L'"') {
            quoted = !quoted;
            inToken = true;
        } else if ((c == L' ' || c == L'\t') && !quoted) {
            if (inToken) rTokens.push_back(token);
            token.clear();
            inToken = false;
        } else {
            token += c;
            inToken = true;
        }
    }
    if (quoted) return Fail(rError, L"a double quote is not closed");
    if (inToken) rTokens.push_back(token);
    return true;
}

bool ParseStep(const std::vector<std::wstring>& tokens, const std::wstring& baseFolder, Step& rStep,
               std::wstring& rError) {
    if (tokens.empty()) return Fail(rError, L"no command");
    const Command* command = nullptr;
    for (const Command& c : kCommands)
        if (tokens[0] == c.name) command = &c;
    if (!command) return Fail(rError, L"unknown command \"" + tokens[0] + L"\"");

    Step step;
    step.kind = command->kind;
    for (const std::wstring& t : tokens) step.text += (step.text.empty() ? L"" : L" ") + t;

    if (step.kind == StepKind::Wait) {
        if (tokens.size() != 2 || !ParseNumber(tokens[1], kMaxWaitMs, step.waitMs))
            return Fail(rError, L"wait needs a number of milliseconds from 0 to " + std::to_wstring(kMaxWaitMs));
        rStep = step;
        return true;
    }

    std::map<std::wstring, std::wstring> args;
    for (size_t i = 1; i < tokens.size(); ++i) {
        size_t eq = tokens[i].find(L'=');
        std::wstring key = eq == std::wstring::npos ? tokens[i] : tokens[i].substr(0, eq);
        bool allowed = false;
        for (const wchar_t* k : command->required) allowed = allowed || key == k;
        for (const wchar_t* k : command->optional) allowed = allowed || key == k;
        if (eq == std::wstring::npos || !allowed)
            return Fail(rError, std::wstring(command->name) + L" does not take \"" + tokens[i] + L"\"");
        if (!args.emplace(key, tokens[i].substr(eq + 1)).second) return Fail(rError, key + L" is given twice");
    }
    for (const wchar_t* k : command->required) {
        auto it = args.find(k);
        if (it == args.end() || it->second.empty())
            return Fail(rError, std::wstring(command->name) + L" needs " + k + L"=<value>");
    }

    const bool device = step.kind == StepKind::Attach;
    if (!CheckText(args, L"model", kMaxModel, device, rError) || !CheckText(args, L"sn", kMaxText, device, rError) ||
        !CheckText(args, L"device", kMaxText, false, rError) || !CheckText(args, L"mtp", kMaxText, false, rError))
        return false;
    step.model = args[L"model"];
    step.sn = args[L"sn"];
    step.device = args[L"device"];
    step.mtpModel = args[L"mtp"];
    if (args.count(L"port")) {
        DWORD port = 0;
        if (!ParseNumber(args[L"port"], 255, port))
            return Fail(rError, L"port \"" + args[L"port"] + L"\" is not a number from 0 to 255");
        step.port = static_cast<int>(port);
    }
    if (args.count(L"func") && !ParseFunctions(args[L"func"], step.functions, rError)) return false;
    if (args.count(L"ports")) {
        std::vector<std::wstring> list;
        const std::wstring& text = args[L"ports"];
        for (size_t pos = 0; pos <= text.size();) {
            size_t end = std::min(text.find(L',', pos), text.size());
            DWORD port = 0;
            if (!ParseNumber(text.substr(pos, end - pos), 255, port))
                return Fail(rError, L"ports \"" + text + L"\" is not a list of numbers from 0 to 255");
            step.ports.push_back(static_cast<int>(port));
            pos = end + 1;
        }
    }
    step.everyMs = kDefaultEveryMs;
    if (args.count(L"every") && !ParseNumber(args[L"every"], kMaxWaitMs, step.everyMs))
        return Fail(rError, L"every needs a number of milliseconds from 0 to " + std::to_wstring(kMaxWaitMs));
    if (args.count(L"for") && !ParseNumber(args[L"for"], kMaxWatchMs, step.forMs))
        return Fail(rError, L"for needs a number of milliseconds from 0 to " + std::to_wstring(kMaxWatchMs));
    if (args.count(L"phone") && !args[L"phone"].empty()) {
        step.phoneFile = FullPath(args[L"phone"], baseFolder);
        phonemodel::Phone phone;
        std::wstring why;
        if (!simphone::LoadPhone(step.phoneFile, phone, why)) return Fail(rError, L"phone file: " + why);
    }
    rStep = step;
    return true;
}

bool ParseScenario(const std::wstring& path, std::vector<Step>& rSteps, std::wstring& rError) {
    std::vector<std::wstring> lines;
    std::wstring why;
    if (!simphone::ReadUtf8Lines(path, lines, why)) return Fail(rError, L"scenario: " + why);
    std::wstring full = FullPath(path, L"");
    std::wstring folder = full.substr(0, full.find_last_of(L"\\/"));
    std::vector<Step> steps;
    for (size_t i = 0; i < lines.size(); ++i) {
        size_t first = lines[i].find_first_not_of(L" \t");
        if (first == std::wstring::npos || lines[i][first] == L'#') continue;
        std::vector<std::wstring> tokens;
        Step step;
        if (!Tokenize(lines[i], tokens, why) || !ParseStep(tokens, folder, step, why))
            return Fail(rError, path + L", line " + std::to_wstring(i + 1) + L": " + why);
        steps.push_back(step);
    }
    if (steps.empty()) return Fail(rError, path + L" holds no steps");
    rSteps = std::move(steps);
    return true;
}

}  // namespace conmgr
