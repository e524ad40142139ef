#include "DatabaseReport.h"

#include "DemoLog.h"
#include "SuiteDatabases.h"
#include "PhoneFile.h"

#include <ROVezo/Tables.h>

namespace demo {

namespace {

const suitedb::SuiteTable* const kAllTables[] = {&suitedb::kPhonebookTable, &suitedb::kGroupTable,
                                                &suitedb::kOrganiserTable, &suitedb::kSmsTable,
                                                &suitedb::kMmsTable,      &suitedb::kProfileTable};

const wchar_t* const kOrganiserKinds[] = {L"schedule", L"anniversary", L"to-do", L"miscellaneous", L"memo"};

// A text column as the row holds it: empty when null.
const wchar_t* Text(const WCHAR* psz, DBSTATUS status) {
    return status == DBSTATUS_S_OK || status == DBSTATUS_S_TRUNCATED ? psz : L"";
}

CString DateText(DATE dt, DBSTATUS status) {
    return status == DBSTATUS_S_OK ? CString(simphone::FormatDate(dt).c_str()) : CString(L"-");
}

bool Fails(HRESULT hr, const wchar_t* what, const CString& strFile) {
    if (SUCCEEDED(hr)) return false;
    Log().Say(L"demo: cannot %s %s (0x%08lX)", what, static_cast<const wchar_t*>(strFile), static_cast<unsigned long>(hr));
    return true;
}

// Opens a database of the common folder and says whose rows follow; false after telling why.
bool OpenForReport(const CString& strCommonFolder, suitedb::Database eDatabase, suitedb::CSuiteDatabase& db,
                   CString& rFile) {
    rFile = suitedb::DatabaseFile(strCommonFolder, eDatabase);
    if (Fails(db.Open(rFile), L"open the database", rFile)) return false;
    Log().Say(L"rows of %s, read through the table classes:", static_cast<const wchar_t*>(rFile));
    return true;
}

}  // namespace

bool PrepareDatabases(const CString& strCommonFolder) {
    if (Fails(suitedb::EnsureProviderRegistered(), L"register the SQLite provider for", L"OrvaneSQLite.dll")) return false;
    CreateDirectoryW(strCommonFolder, nullptr);
    CreateDirectoryW(strCommonFolder + L"\\Data", nullptr);
    for (suitedb::Database database : {suitedb::Database::Pim, suitedb::Database::Msg, suitedb::Database::Set}) {
        const CString file = suitedb::DatabaseFile(strCommonFolder, database);
        suitedb::CSuiteDatabase db;
        if (Fails(db.Open(file), L"open the database", file)) return false;
        for (const suitedb::SuiteTable* definition : kAllTables)
            if (definition->database == database && Fails(db.EnsureTable(*definition), L"create a table in", file)) return false;
    }
    return true;
}

bool PrintPimRows(const CString& strCommonFolder) {
    CString file;
    suitedb::CSuiteDatabase db;
    if (!OpenForReport(strCommonFolder, suitedb::Database::Pim, db, file)) return false;

    PimMdb::CPhonebook phonebook;
    if (Fails(db.OpenTable(phonebook, suitedb::kPhonebookTable), L"read the phonebook of", file)) return false;
    Log().Say(L"  PimMdb::CPhonebook (%s):", suitedb::kPhonebookTable.name);
    for (HRESULT hr = phonebook.MoveFirst(); hr == S_OK; hr = phonebook.MoveNext())
        Log().Say(L"    %s %ld: %s | %s | %s | group %s", phonebook.m_nColumn2 == 1 ? L"SM" : L"ME",
                  static_cast<long>(phonebook.m_nColumn1), Text(phonebook.m_szColumn3, phonebook.m_dwColumn3Status),
                  Text(phonebook.m_szColumn4, phonebook.m_dwColumn4Status),
                  Text(phonebook.m_szColumn5, phonebook.m_dwColumn5Status),
                  Text(phonebook.m_szColumn6, phonebook.m_dwColumn6Status));

    PimMdb::CGroup groups;
    if (Fails(db.OpenTable(groups, suitedb::kGroupTable), L"read the groups of", file)) return false;
    Log().Say(L"  PimMdb::CGroup (%s):", suitedb::kGroupTable.name);
    for (HRESULT hr = groups.MoveFirst(); hr == S_OK; hr = groups.MoveNext())
        Log().Say(L"    %ld: %s | ring tone %s", static_cast<long>(groups.m_nColumn1),
                  Text(groups.m_szColumn2, groups.m_dwColumn2Status), Text(groups.m_szColumn3, groups.m_dwColumn3Status));

    PimMdb::COrganiser organiser;
    if (Fails(db.OpenTable(organiser, suitedb::kOrganiserTable), L"read the organiser of", file)) return false;
    Log().Say(L"  PimMdb::COrganiser (%s):", suitedb::kOrganiserTable.name);
    for (HRESULT hr = organiser.MoveFirst(); hr == S_OK; hr = organiser.MoveNext()) {
        LONG kind = organiser.m_nColumn2;
        Log().Say(L"    %ld: %s \"%s\" | %s | %s to %s | alarm %ld | done %ld", static_cast<long>(organiser.m_nColumn1),
                  kind >= 0 && kind < 5 ? kOrganiserKinds[kind] : L"?",
                  Text(organiser.m_szColumn3, organiser.m_dwColumn3Status),
                  Text(organiser.m_szColumn4, organiser.m_dwColumn4Status),
                  static_cast<const wchar_t*>(DateText(organiser.m_dtColumn6, organiser.m_dwColumn6Status)),
                  static_cast<const wchar_t*>(DateText(organiser.m_dtColumn7, organiser.m_dwColumn7Status)),
                  static_cast<long>(organiser.m_nColumn8), static_cast<long>(organiser.m_nColumn10));
    }
    return true;
}

bool PrintSmsRows(const CString& strCommonFolder) {
    CString file;
    suitedb::CSuiteDatabase db;
    if (!OpenForReport(strCommonFolder, suitedb::Database::Msg, db, file)) return false;
    MsgMdb::CSms sms;
    if (Fails(db.OpenTable(sms, suitedb::kSmsTable), L"read the SMS of", file)) return false;
    Log().Say(L"  MsgMdb::CSms (%s):", suitedb::kSmsTable.name);
    for (HRESULT hr = sms.MoveFirst(); hr == S_OK; hr = sms.MoveNext())
        Log().Say(L"    %s %ld: %s | %s | %s | %s", sms.m_nColumn2 == 1 ? L"SM" : L"ME", static_cast<long>(sms.m_nColumn1),
                  Text(sms.m_szColumn4, sms.m_dwColumn4Status), Text(sms.m_szColumn3, sms.m_dwColumn3Status),
                  static_cast<const wchar_t*>(DateText(sms.m_dtColumn5, sms.m_dwColumn5Status)),
                  Text(sms.m_szColumn7, sms.m_dwColumn7Status));
    return true;
}

}  // namespace demo
