// The suite's agent program, installed as "<common folder>\Util\<stem><family>.exe"
// under every name the agent launcher builds. It does the operation of its command line
// "<program> /WND:<window> /OP:<operation>" for the data kind of its name, between the
// connected simulated phone and the PC-side databases in "<common folder>\Data", the
// common folder being the suite's (GetCommonPath of the companion library).
//
// The phone: the "CurrentPhone" values of "Software\<registry key>" ("Online" and the
// connection manager's "PhoneFile"); the registry key is the hosting application's, taken
// from the environment variable ROVEZO_REGISTRY_KEY that it passes on. Without one the
// agent cannot tell whose phone and databases it serves and refuses. When the connection
// manager's "AtCommands" is 1, the phonebook and the SMS are the phone's on COM<"Port">,
// reached with AT commands; the groups, the organiser, MMS, profiles and the lock stay on
// the phone file, as no standard AT command set covers them. Reports and exit codes:
// suite/common/AgentProgress.h.
#include "AgentReporter.h"
#include "core/Handle.h"
#include "AgentStems.h"
#include "AtPhoneSide.h"
#include "KindWork.h"
#include "SuiteDatabases.h"
#include "AgentCommandLine.h"
#include "AgentProgress.h"
#include "AtPhone.h"
#include "SerialPort.h"
#include "ConnectionValues.h"
#include "core/Registry.h"
#include "PhoneFile.h"
#include "RegistryKeyName.h"

#include <VIRev.h>
#include <afxwin.h>
#include <oledberr.h>

#include <cstdio>
#include <optional>
#include <string>

namespace agentprograms {

namespace {

std::wstring Environment(const wchar_t* pszName) {
    wchar_t buffer[256];
    DWORD n = GetEnvironmentVariableW(pszName, buffer, ARRAYSIZE(buffer));
    return n > 0 && n < ARRAYSIZE(buffer) ? std::wstring(buffer, n) : std::wstring();
}

std::wstring FileNameOf(const std::wstring& path) {
    size_t cut = path.find_last_of(L"\\/");
    return cut == std::wstring::npos ? path : path.substr(cut + 1);
}

HRESULT RunKind(DataKind kind, const suitecommon::AgentRequest& request, WorkContext& ctx) {
    switch (kind) {
    case DataKind::Phonebook: {
        const bool toPc = request.verb == L"Move" && (request.option == L"TYPE" || request.value == L"PC");
        if (request.verb == L"DeleteAll") ctx.phone.groups.clear();
        HRESULT hr = RunOnKind<PhonebookKind>(request, ctx);
        if (FAILED(hr)) return hr;
        // The groups live in the phone's own memory: they follow whenever the PC copy of it is renewed.
        if ((request.verb == L"Load" && InMask(MemoryMask(request.value), phonemodel::Memory::ME)) ||
            request.verb == L"DeleteAll" || toPc) {
            hr = Refresh<GroupKind>(ctx, kMemAll);
            if (toPc) ctx.phone.groups.clear();
        }
        return hr;
    }
    case DataKind::Organiser: return RunOnKind<OrganiserKind>(request, ctx);
    case DataKind::Sms: return RunOnKind<SmsKind>(request, ctx);
    case DataKind::Mms: return RunOnKind<MmsKind>(request, ctx);
    case DataKind::Profile: return RunOnKind<ProfileKind>(request, ctx);
    case DataKind::PrivateData: break;
    }
    return E_INVALIDARG;
}

// The tables each data kind works on; every one lies in the database of its first.
const struct {
    DataKind kind;
    const suitecommon::SuiteTable* tables[2];
} kKindTables[] = {
    {DataKind::Phonebook, {&suitecommon::kPhonebookTable, &suitecommon::kPhoneGroupTable}},
    {DataKind::Organiser, {&suitecommon::kOrganiserTable, nullptr}},
    {DataKind::Sms, {&suitecommon::kSmsTable, nullptr}},
    {DataKind::Mms, {&suitecommon::kMmsTable, nullptr}},
    {DataKind::Profile, {&suitecommon::kProfileTable, nullptr}},
};

}  // namespace

class CPhoneAgentApp : public CWinApp {
public:
    BOOL InitInstance() override {
        m_nExitCode = Work();
        std::fflush(stderr);
        return FALSE;
    }
    int ExitInstance() override { return m_nExitCode; }

private:
    int Fail(int code, const std::wstring& why) {
        Note(why);
        return code;
    }

    void Note(const std::wstring& text) const {
        std::fprintf(stderr, "%ls: %ls\n", m_strName.empty() ? L"agent" : m_strName.c_str(), text.c_str());
    }

    int Work() {
        const std::wstring line = GetCommandLineW();
        suitecommon::AgentRequest request;
        if (!suitecommon::ParseAgentCommandLine(line, request))
            return Fail(suitecommon::kAgentBadCommandLine,
                        L"not an agent command line \"<program> /WND:<window> /OP:<operation>\": " +
                            suitecommon::WithoutPassword(line));
        m_strName = FileNameOf(request.program);
        const AgentStem* stem = FindAgentStem(m_strName);
        if (!stem || !ServesVerb(*stem, request.verb))
            return Fail(suitecommon::kAgentNotSupported, L"this program does not do " + request.verb);

        const std::wstring key = Environment(suitecommon::kRegistryKeyVariable);
        if (!suitecommon::IsRegistryKeyName(key))
            return Fail(suitecommon::kAgentNoRegistryKey, std::wstring(L"no application registry key in ") +
                                                              suitecommon::kRegistryKeyVariable +
                                                              L": the application that starts an agent must set it");

        CAgentReporter reporter(suitecommon::WindowHandle(request));
        reporter.Started(suitecommon::WithoutPassword(line));

        SetRegistryKey(key.c_str());
        rovezo::UniqueKey phoneKey = rovezo::OpenKey(HKEY_CURRENT_USER, rovezo::AppRegistryPath(L"CurrentPhone"),
                                                     KEY_QUERY_VALUE);
        DWORD online = 0, port = 0, atCommands = 0;
        CString phoneFile;
        rovezo::ReadNumber(phoneKey.Get(), L"Online", online);
        rovezo::ReadNumber(phoneKey.Get(), L"Port", port);
        rovezo::ReadNumber(phoneKey.Get(), suitecommon::kAtCommandsValue, atCommands);
        rovezo::ReadText(phoneKey.Get(), suitecommon::kPhoneFileValue, MAX_PATH * sizeof(wchar_t), phoneFile);
        if (!online) return Fail(suitecommon::kAgentFailed, L"no phone is connected");
        const bool overAt = atCommands == 1 && (stem->kind == DataKind::Phonebook || stem->kind == DataKind::Sms);
        if (phoneFile.IsEmpty() && !overAt)
            return Fail(suitecommon::kAgentFailed, L"the connected phone has no phone file");
        phonemodel::Phone phone;
        std::wstring why;
        if (!phoneFile.IsEmpty() && !simphone::LoadPhone(static_cast<const wchar_t*>(phoneFile), phone, why))
            return Fail(suitecommon::kAgentFailed, why);

        if (stem->kind == DataKind::PrivateData) {
            phone.privateLocked = true;
            if (!simphone::SavePhone(static_cast<const wchar_t*>(phoneFile), phone, why))
                return Fail(suitecommon::kAgentFailed, why);
            reporter.Progress(1, 1);
            return suitecommon::kAgentSucceeded;
        }
        if (!overAt)
            return WorkOnDatabase(*stem, request, phone, static_cast<const wchar_t*>(phoneFile), nullptr, reporter);

        atphone::SerialPort serial;
        DWORD error = 0;
        if (!serial.Open(static_cast<int>(port), error))
            return Fail(suitecommon::kAgentPhoneSilent,
                        L"cannot open COM" + std::to_wstring(port) + L" (error " + std::to_wstring(error) + L")");
        atphone::AtChannel channel(serial, atphone::AtTiming{});
        atphone::AtPhone atPhone(channel);
        if (!atPhone.Start()) return PhoneFailed(atPhone, 0, 0);
        return WorkOnDatabase(*stem, request, phone, static_cast<const wchar_t*>(phoneFile), &atPhone, reporter);
    }

    // The phone's failure as the agent's exit code and report.
    int PhoneFailed(const atphone::AtPhone& atPhone, size_t done, size_t total) {
        const atphone::AtFailure& failure = atPhone.Failure();
        const std::string text = failure.Describe();
        std::wstring why = L"the phone failed: " + std::wstring(text.begin(), text.end());
        if (done > 0)
            return Fail(suitecommon::kAgentPhonePartlyDone,
                        why + L"; the phone's side is partly done: " + std::to_wstring(done) + L" of " +
                            std::to_wstring(total) + L" records, the databases are unchanged");
        switch (failure.reply.result) {
        case atphone::AtResult::NoAnswer:
        case atphone::AtResult::PortGone: return Fail(suitecommon::kAgentPhoneSilent, why);
        case atphone::AtResult::Error:
        case atphone::AtResult::CmeError:
        case atphone::AtResult::CmsError: return Fail(suitecommon::kAgentPhoneRefused, why);
        default: return Fail(suitecommon::kAgentPhoneNonsense, why);
        }
    }

    int WorkOnDatabase(const AgentStem& stem, const suitecommon::AgentRequest& request, phonemodel::Phone& phone,
                       const std::wstring& phoneFile, atphone::AtPhone* atPhone, const CAgentReporter& reporter) {
        rovezo::ComInitialisation com = rovezo::InitialiseCom(COINIT_APARTMENTTHREADED);
        if (!com) return Fail(suitecommon::kAgentFailed, L"COM cannot be started");
        const CString common = GetCommonPath();
        CreateDirectoryW(common + L"\\Data", nullptr);
        const suitecommon::SuiteTable* const* tables = nullptr;
        for (const auto& row : kKindTables)
            if (row.kind == stem.kind) tables = row.tables;
        if (!tables) return Fail(suitecommon::kAgentNotSupported, L"this program has no tables");
        const CString file = suitecommon::DatabaseFile(common, tables[0]->database);
        suitecommon::CSuiteDatabase db;
        HRESULT hr = db.Open(file, suitecommon::kAgentDatabaseWaitSeconds);
        if (FAILED(hr))
            return Fail(suitecommon::kAgentFailed, L"cannot open the database " + std::wstring(file) + HrText(hr));

        // The phone's entries as they are on it now; a load reads only the memories it renews.
        std::optional<CAtPhoneSide> side;
        if (atPhone) side.emplace(*atPhone);
        const unsigned mask = request.verb == L"Load" ? MemoryMask(request.value) : kMemAll;
        if (side && !(stem.kind == DataKind::Phonebook ? side->LoadContacts(mask, phone.contacts)
                                                       : side->LoadMessages(mask, phone.sms)))
            return PhoneFailed(*atPhone, 0, 0);
        const phonemodel::Phone before = phone;

        // All rows change together or not at all, the tables they need included, and only
        // once the phone's side is done.
        if (FAILED(hr = db.m_session.StartTransaction()))
            return Fail(BusyOrFailed(hr), L"cannot start changing the database " + std::wstring(file) + HrText(hr));
        WorkContext ctx{db, phone, reporter, false, std::wstring()};
        for (int i = 0; i < 2 && SUCCEEDED(hr); ++i)
            if (const suitecommon::SuiteTable* definition = tables[i];
                definition && FAILED(hr = db.EnsureTable(*definition)))
                ctx.error = std::wstring(L"cannot create the table ") + definition->name;
        if (SUCCEEDED(hr)) hr = RunKind(stem.kind, request, ctx);
        if (SUCCEEDED(hr) && side && ctx.phoneChanged) {
            bool moved = false;
            const bool pushed = stem.kind == DataKind::Phonebook
                                    ? side->PushContacts(before.contacts, phone.contacts, reporter)
                                    : side->PushMessages(before.sms, phone.sms, request.verb == L"Send", moved,
                                                         reporter);
            if (!pushed) {
                db.m_session.Abort();
                if (!side->Refusal().empty()) return Fail(suitecommon::kAgentPhoneUnreadable, side->Refusal());
                return PhoneFailed(*atPhone, side->Done(), side->Total());
            }
            // The phone picked other places for stored messages: the PC shows where they are.
            if (moved) hr = Refresh<SmsKind>(ctx, kMemAll);
        }
        if (SUCCEEDED(hr)) hr = db.m_session.Commit();
        if (FAILED(hr)) {
            db.m_session.Abort();
            return Fail(BusyOrFailed(hr),
                        (ctx.error.empty() ? L"the database refused the change" : ctx.error) + HrText(hr));
        }
        std::wstring why;
        if (ctx.phoneChanged && !phoneFile.empty() && !SaveFilePart(phoneFile, phone, atPhone != nullptr, why))
            return Fail(suitecommon::kAgentFailed, why);
        return side ? Unreadable(*side) : suitecommon::kAgentSucceeded;
    }

    // Status reports are named and left on the phone; records that could not be read too,
    // but the PC then does not show the whole phone.
    int Unreadable(const CAtPhoneSide& side) {
        for (const std::wstring& report : side.StatusReports()) Note(L"left on the phone: " + report);
        if (side.Unreadable().empty()) return suitecommon::kAgentSucceeded;
        std::wstring list;
        for (const std::wstring& record : side.Unreadable()) list += (list.empty() ? L"" : L"; ") + record;
        return Fail(
            suitecommon::kAgentPhoneUnreadable,
            L"done, except the records the phone holds that could not be read, left on it as they are: " + list);
    }

    // Over AT commands only the groups live in the file, beside what the phone keeps there itself.
    static bool SaveFilePart(const std::wstring& phoneFile, const phonemodel::Phone& phone, bool overAt,
                             std::wstring& rWhy) {
        if (!overAt) return simphone::SavePhone(phoneFile, phone, rWhy);
        phonemodel::Phone current;
        if (!simphone::LoadPhone(phoneFile, current, rWhy)) return false;
        current.groups = phone.groups;
        return simphone::SavePhone(phoneFile, current, rWhy);
    }

    // A database another program held past the wait has its own exit code.
    static int BusyOrFailed(HRESULT hr) {
        return hr == DB_E_RESOURCELOCKED ? suitecommon::kAgentDatabaseBusy : suitecommon::kAgentFailed;
    }

    static std::wstring HrText(HRESULT hr) {
        wchar_t text[32];
        swprintf(text, 32, L" (0x%08lX)", static_cast<unsigned long>(hr));
        return text;
    }

    std::wstring m_strName;
    int m_nExitCode = suitecommon::kAgentFailed;
};

CPhoneAgentApp theApp;

}  // namespace agentprograms
