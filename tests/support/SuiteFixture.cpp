#include "SuiteFixture.h"
#include "core/Handle.h"

#include "AgentProgress.h"
#include "CapturedRun.h"
#include "SuiteDatabases.h"
#include "core/Registry.h"
#include "DateText.h"
#include "Vocabulary.h"
#include "support/TestApp.h"
#include "support/Wait.h"

#include <ROVezo/Tables.h>

namespace suite_testing {

namespace {

const wchar_t* const kAgentsUsed[] = {
    L"PBLoadObex.exe",   L"OrgLoadObex.exe",  L"PBLoadN320.exe",  L"OrgLoadN320.exe",     L"PBMoveObex.exe",
    L"PBDeleteObex.exe", L"PrivLockObex.exe", L"PBWriteObex.exe", L"OrgDeleteObex.exe",   L"SmsLoadObex.exe",
    L"SetReadObex.exe",  L"SmsSendObex.exe",  L"MmsLoadObex.exe", L"ProfileLoadObex.exe", L"SmsLoadN320.exe"};

// Copies over files already there; a source folder with no DLLs leaves the target as it was.
void CopyDlls(const std::wstring& from, const std::wstring& to) {
    WIN32_FIND_DATAW data;
    rovezo::UniqueFind find(FindFirstFileW((from + L"\\*.dll").c_str(), &data));
    if (!find) return;
    do {
        CopyFileW((from + L"\\" + data.cFileName).c_str(), (to + L"\\" + data.cFileName).c_str(), FALSE);
    } while (FindNextFileW(find.Get(), &data));
}

// Only a value that arrived whole is shown: a null gives an empty text, and so does a truncated
// one.
std::wstring Text(const WCHAR* psz, DBSTATUS status) { return status == DBSTATUS_S_OK ? psz : L""; }

template <class TTable, class TFormat>
std::vector<std::wstring> Rows(const std::wstring& common, const suitecommon::SuiteTable& definition, TFormat format) {
    rovezo::ComInitialisation com = rovezo::InitialiseCom(COINIT_APARTMENTTHREADED);
    suitecommon::CSuiteDatabase db;
    TTable table;
    HRESULT hr = db.Open(suitecommon::DatabaseFile(common.c_str(), definition.database));
    if (SUCCEEDED(hr)) hr = db.OpenTable(table, definition);
    std::vector<std::wstring> rows;
    if (SUCCEEDED(hr))
        for (hr = table.MoveFirst(); hr == S_OK; hr = table.MoveNext()) rows.push_back(format(table));
    if (FAILED(hr)) rows.push_back(L"error " + std::to_wstring(static_cast<unsigned long>(hr)));
    return rows;
}

}  // namespace

SuiteFolder::SuiteFolder() : SuiteFolder(testing_support::TestFolder() + L"\\Util") {}

SuiteFolder::SuiteFolder(const std::wstring& built)
    : m_folder(L"Demo Suite"), m_key(suitecommon::kRegistryKeyVariable, testing_support::TestApp().RegistryKey()) {
    {
        // As the suite's set-up would: the agents find the provider registered.
        rovezo::ComInitialisation com = rovezo::InitialiseCom(COINIT_APARTMENTTHREADED);
        suitecommon::EnsureProviderRegistered();
    }
    const std::wstring util = Common() + L"\\Util";
    CreateDirectoryW(util.c_str(), nullptr);
    CopyDlls(built, util);
    for (const wchar_t* name : kAgentsUsed)
        CopyFileW((built + L"\\" + name).c_str(), (util + L"\\" + name).c_str(), FALSE);
    CString path = rovezo::AppRegistryPath(nullptr);
    path.TrimRight(L'\\');
    rovezo::UniqueKey key = rovezo::CreateKey(HKEY_CURRENT_USER, path, KEY_SET_VALUE);
    rovezo::WriteText(key.Get(), L"CommonPath", Common().c_str());
}

SuiteFolder::~SuiteFolder() = default;

// Replaces an earlier copy of the same name, so damage done to that one does not carry over.
std::wstring SuiteFolder::CopyPhone(const wchar_t* name) const {
    std::wstring copy = Common() + L"\\" + name;
    CopyFileW(DemoDataFile(name).c_str(), copy.c_str(), FALSE);
    return copy;
}

// The path is handed over on its own and again, without quotes, at the start of the command line.
CapturedRun SuiteFolder::RunAgent(const wchar_t* name, const std::wstring& switches) const {
    const std::wstring path = Agent(name);
    return RunCapturedLine(path, path + L" " + switches);
}

// The quotes stand around the whole switch, as in "/KEY:ROVezoTests\12-34", which keeps it a
// single argument; the caller's arguments follow and bring their own quotes where needed.
CapturedRun RunConMgr(const std::wstring& arguments) {
    return RunCaptured(L"ConMgr.exe",
                       L"\"/KEY:" + std::wstring(testing_support::TestApp().RegistryKey()) + L"\" " + arguments);
}

std::vector<std::wstring> PhonebookRows(const std::wstring& common) {
    return Rows<PimMdb::CPhonebook>(common, suitecommon::kPhonebookTable, [](const PimMdb::CPhonebook& t) {
        return phonemodel::TokenOf(t.m_nColumn2 == 1 ? phonemodel::Memory::SM : phonemodel::Memory::ME) +
               (L" " + std::to_wstring(t.m_nColumn1)) + L"|" + Text(t.m_szColumn3, t.m_dwColumn3Status) + L"|" +
               Text(t.m_szColumn4, t.m_dwColumn4Status) + L"|" + Text(t.m_szColumn5, t.m_dwColumn5Status) + L"|" +
               Text(t.m_szColumn6, t.m_dwColumn6Status);
    });
}

std::vector<std::wstring> GroupRows(const std::wstring& common) {
    return Rows<PimMdb::CGroup>(common, suitecommon::kPhoneGroupTable, [](const PimMdb::CGroup& t) {
        return std::to_wstring(t.m_nColumn1) + L"|" + Text(t.m_szColumn2, t.m_dwColumn2Status) + L"|" +
               Text(t.m_szColumn3, t.m_dwColumn3Status);
    });
}

std::vector<std::wstring> OrganiserRows(const std::wstring& common) {
    return Rows<PimMdb::COrganiser>(common, suitecommon::kOrganiserTable, [](const PimMdb::COrganiser& t) {
        auto date = [](DATE dt, DBSTATUS status) {
            return status == DBSTATUS_S_OK ? phonemodel::FormatDateText(dt) : L"-";
        };
        return std::to_wstring(t.m_nColumn1) + L"|" + std::to_wstring(t.m_nColumn2) + L"|" +
               Text(t.m_szColumn3, t.m_dwColumn3Status) + L"|" + date(t.m_dtColumn6, t.m_dwColumn6Status) + L"|" +
               date(t.m_dtColumn7, t.m_dwColumn7Status) + L"|" + std::to_wstring(t.m_nColumn8);
    });
}

}  // namespace suite_testing
