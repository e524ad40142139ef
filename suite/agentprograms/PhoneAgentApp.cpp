// The suite's agent program, installed as "<common folder>\Util\<stem><family>.exe"
// under every name the agent launcher builds. It does the operation of its command line
// "<program> /WND:<window> /OP:<operation>" for the data kind of its name, between the
// connected simulated phone and the PC-side databases in "<common folder>\Data", the
// common folder being the suite's (GetCommonPath of the companion library).
//
// The phone: the "CurrentPhone" values of "Software\<registry key>" ("Online" and the
// connection manager's "PhoneFile"); the registry key is the hosting application's, taken
// from the environment variable ROVEZO_REGISTRY_KEY that it passes on. Without one the
// agent cannot tell whose phone and databases it serves and refuses. Reports and exit
// codes: suite/common/AgentProgress.h.
#include "AgentReporter.h"
#include "core/Handle.h"
#include "AgentStems.h"
#include "KindWork.h"
#include "SuiteDatabases.h"
#include "AgentCommandLine.h"
#include "AgentProgress.h"
#include "core/Registry.h"
#include "PhoneFile.h"
#include "RegistryKeyName.h"

#include <VIRev.h>
#include <afxwin.h>

#include <cstdio>
#include <string>

namespace agentwork {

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

HRESULT RunKind(DataKind kind, const agentline::AgentRequest& request, WorkContext& ctx) {
    switch (kind) {
    case DataKind::Phonebook: {
        const bool toPc = request.verb == L"Move" && (request.option == L"TYPE" || request.value == L"PC");
        if (request.verb == L"DeleteAll") ctx.phone.groups.clear();
        HRESULT hr = RunOnKind<PhonebookKind>(request, ctx);
        if (FAILED(hr)) return hr;
        // The groups live in the phone's own memory: they follow whenever the PC copy of it is renewed.
        if ((request.verb == L"Load" && request.value != L"SM") || request.verb == L"DeleteAll" || toPc) {
            hr = Refresh<GroupKind>(ctx, kMemAll);
            if (toPc) ctx.phone.groups.clear();
        }
        return hr;
    }
    case DataKind::Organiser:
        return RunOnKind<OrganiserKind>(request, ctx);
    case DataKind::Sms:
        return RunOnKind<SmsKind>(request, ctx);
    case DataKind::Mms:
        return RunOnKind<MmsKind>(request, ctx);
    case DataKind::Profile:
        return RunOnKind<ProfileKind>(request, ctx);
    case DataKind::PrivateData:
        break;
    }
    return E_INVALIDARG;
}

// The tables each data kind works on; every one lies in the database of its first.
const struct {
    DataKind kind;
    const suitedb::SuiteTable* tables[2];
} kKindTables[] = {
    {DataKind::Phonebook, {&suitedb::kPhonebookTable, &suitedb::kGroupTable}},
    {DataKind::Organiser, {&suitedb::kOrganiserTable, nullptr}},
    {DataKind::Sms, {&suitedb::kSmsTable, nullptr}},
    {DataKind::Mms, {&suitedb::kMmsTable, nullptr}},
    {DataKind::Profile, {&suitedb::kProfileTable, nullptr}},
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
        std::fprintf(stderr, "%ls: %ls\n", m_strName.empty() ? L"agent" : m_strName.c_str(), why.c_str());
        return code;
    }

    int Work() {
        const std::wstring line = GetCommandLineW();
        agentline::AgentRequest request;
        if (!agentline::ParseAgentCommandLine(line, request))
            return Fail(kAgentBadCommandLine, L"not an agent command line \"<program> /WND:<window> /OP:<operation>\": " +
                                                  agentline::WithoutPassword(line));
        m_strName = FileNameOf(request.program);
        const AgentStem* stem = FindAgentStem(m_strName);
        if (!stem || !ServesVerb(*stem, request.verb))
            return Fail(kAgentNotSupported, L"this program does not do " + request.verb);

        const std::wstring key = Environment(kRegistryKeyVariable);
        if (!conmgr::IsRegistryKeyName(key))
            return Fail(kAgentNoRegistryKey, std::wstring(L"no application registry key in ") + kRegistryKeyVariable +
                                                 L": the application that starts an agent must set it");

        CAgentReporter reporter(reinterpret_cast<HWND>(static_cast<UINT_PTR>(request.window)));
        reporter.Started(agentline::WithoutPassword(line));

        SetRegistryKey(key.c_str());
        rovezo::UniqueKey phoneKey =
            rovezo::OpenKey(HKEY_CURRENT_USER, rovezo::AppRegistryPath(L"CurrentPhone"), KEY_QUERY_VALUE);
        DWORD online = 0;
        CString phoneFile;
        rovezo::ReadNumber(phoneKey.Get(), L"Online", online);
        rovezo::ReadText(phoneKey.Get(), L"PhoneFile", MAX_PATH * sizeof(wchar_t), phoneFile);
        if (!online) return Fail(kAgentFailed, L"no phone is connected");
        if (phoneFile.IsEmpty()) return Fail(kAgentFailed, L"the connected phone has no phone file");
        simphone::Phone phone;
        std::wstring why;
        if (!simphone::LoadPhone(static_cast<const wchar_t*>(phoneFile), phone, why)) return Fail(kAgentFailed, why);

        if (stem->kind == DataKind::PrivateData) {
            phone.privateLocked = true;
            if (!simphone::SavePhone(static_cast<const wchar_t*>(phoneFile), phone, why)) return Fail(kAgentFailed, why);
            reporter.Progress(1, 1);
            return kAgentSucceeded;
        }
        return WorkOnDatabase(*stem, request, phone, static_cast<const wchar_t*>(phoneFile), reporter);
    }

    int WorkOnDatabase(const AgentStem& stem, const agentline::AgentRequest& request, simphone::Phone& phone,
                       const std::wstring& phoneFile, const CAgentReporter& reporter) {
        rovezo::ComInitialisation com = rovezo::InitialiseCom(COINIT_APARTMENTTHREADED);
        if (!com) return Fail(kAgentFailed, L"COM cannot be started");
        const CString common = GetCommonPath();
        CreateDirectoryW(common + L"\\Data", nullptr);
        const suitedb::SuiteTable* const* tables = nullptr;
        for (const auto& row : kKindTables)
            if (row.kind == stem.kind) tables = row.tables;
        if (!tables) return Fail(kAgentNotSupported, L"this program has no tables");
        const CString file = suitedb::DatabaseFile(common, tables[0]->database);
        suitedb::CSuiteDatabase db;
        HRESULT hr = db.Open(file);
        if (FAILED(hr)) return Fail(kAgentFailed, L"cannot open the database " + std::wstring(file) + HrText(hr));
        for (int i = 0; i < 2; ++i)
            if (const suitedb::SuiteTable* definition = tables[i]; definition && FAILED(hr = db.EnsureTable(*definition)))
                return Fail(kAgentFailed, std::wstring(L"cannot create the table ") + definition->name + HrText(hr));

        // All rows change together or not at all.
        const bool transaction = SUCCEEDED(db.m_session.StartTransaction());
        WorkContext ctx{db, phone, reporter, false, std::wstring()};
        hr = RunKind(stem.kind, request, ctx);
        if (SUCCEEDED(hr) && transaction) hr = db.m_session.Commit();
        if (FAILED(hr)) {
            if (transaction) db.m_session.Abort();
            return Fail(kAgentFailed, (ctx.error.empty() ? L"the database refused the change" : ctx.error) + HrText(hr));
        }
        std::wstring why;
        if (ctx.phoneChanged && !simphone::SavePhone(phoneFile, phone, why)) return Fail(kAgentFailed, why);
        return kAgentSucceeded;
    }

    static std::wstring HrText(HRESULT hr) {
        wchar_t text[32];
        swprintf(text, 32, L" (0x%08lX)", static_cast<unsigned long>(hr));
        return text;
    }

    std::wstring m_strName;
    int m_nExitCode = kAgentFailed;
};

CPhoneAgentApp theApp;

}  // namespace agentwork
