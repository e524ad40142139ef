#include "DatabaseReport.h"

#include "DemoLog.h"
#include "SuiteDatabases.h"
#include "DateText.h"
#include "Vocabulary.h"

#include <ROVezo/Tables.h>

namespace demo {

namespace {

// A text column as the row holds it: empty when null.
CString Text(const WCHAR* psz, DBSTATUS status) {
    return status == DBSTATUS_S_OK || status == DBSTATUS_S_TRUNCATED ? CString(psz) : CString();
}

CString Number(LONG n) {
    CString text;
    text.Format(L"%ld", static_cast<long>(n));
    return text;
}

CString DateText(DATE dt, DBSTATUS status) {
    return status == DBSTATUS_S_OK ? CString(phonemodel::FormatDateText(dt).c_str()) : CString(L"-");
}

// The memory column: 1 is the SIM card, every other number the phone's own memory.
const wchar_t* MemoryName(LONG memory) {
    return phonemodel::TokenOf(memory == 1 ? phonemodel::Memory::SM : phonemodel::Memory::ME);
}

// The kind column as a person reads it; "?" for a number that is no kind.
const wchar_t* OrgKindWords(LONG kind) {
    for (const phonemodel::OrgKindToken& t : phonemodel::kOrgKindTokens)
        if (static_cast<LONG>(t.value) == kind) return t.words;
    return L"?";
}

std::vector<CString> PhonebookCells(const PimMdb::CPhonebook& t) {
    return {CString(MemoryName(t.m_nColumn2)) + L" " + Number(t.m_nColumn1), Text(t.m_szColumn3, t.m_dwColumn3Status),
            Text(t.m_szColumn4, t.m_dwColumn4Status), Text(t.m_szColumn5, t.m_dwColumn5Status),
            Text(t.m_szColumn6, t.m_dwColumn6Status)};
}

std::vector<CString> GroupCells(const PimMdb::CGroup& t) {
    return {Number(t.m_nColumn1), Text(t.m_szColumn2, t.m_dwColumn2Status), Text(t.m_szColumn3, t.m_dwColumn3Status)};
}

std::vector<CString> OrganiserCells(const PimMdb::COrganiser& t) {
    return {Number(t.m_nColumn1),
            OrgKindWords(t.m_nColumn2),
            Text(t.m_szColumn3, t.m_dwColumn3Status),
            Text(t.m_szColumn4, t.m_dwColumn4Status),
            DateText(t.m_dtColumn6, t.m_dwColumn6Status),
            DateText(t.m_dtColumn7, t.m_dwColumn7Status),
            Number(t.m_nColumn8),
            t.m_nColumn10 ? L"yes" : L"no"};
}

std::vector<CString> SmsCells(const MsgMdb::CSms& t) {
    return {CString(MemoryName(t.m_nColumn2)) + L" " + Number(t.m_nColumn1),
            Text(t.m_szColumn4, t.m_dwColumn4Status),
            Text(t.m_szColumn3, t.m_dwColumn3Status),
            DateText(t.m_dtColumn5, t.m_dwColumn5Status),
            t.m_dwColumn6Status == DBSTATUS_S_OK ? L"yes" : L"no",
            Text(t.m_szColumn7, t.m_dwColumn7Status)};
}

std::vector<CString> ProfileCells(const SetMdb::CProfile& t) {
    return {Number(t.m_nColumn1), Text(t.m_szColumn2, t.m_dwColumn2Status), Text(t.m_szColumn3, t.m_dwColumn3Status),
            Number(t.m_nColumn4), t.m_nColumn7 ? L"yes" : L"no"};
}

using RowReader = HRESULT (*)(suitecommon::CSuiteDatabase&, const suitecommon::SuiteTable&, Rows&);

template <class TTable, std::vector<CString> (*Cells)(const TTable&)>
HRESULT ReadTable(suitecommon::CSuiteDatabase& db, const suitecommon::SuiteTable& definition, Rows& rRows) {
    TTable table;
    HRESULT hr = db.OpenTable(table, definition);
    if (FAILED(hr)) return hr;
    for (hr = table.MoveFirst(); hr == S_OK; hr = table.MoveNext()) rRows.push_back(Cells(table));
    return FAILED(hr) ? hr : S_OK;
}

struct ViewEntry {
    TableView view;
    const suitecommon::SuiteTable* table;
    RowReader read;
};

const ViewEntry kViews[kViewCount] = {
    {{L"Phonebook",
      {{L"Entry", 60}, {L"Name", 150}, {L"Number", 130}, {L"E-mail", 170}, {L"Group", 90}},
      L"{0}: {1} | {2} | {3} | group {4}"},
     &suitecommon::kPhonebookTable,
     &ReadTable<PimMdb::CPhonebook, PhonebookCells>},
    {{L"Groups", {{L"Index", 50}, {L"Name", 150}, {L"Ring tone", 150}}, L"{0}: {1} | ring tone {2}"},
     &suitecommon::kGroupTable,
     &ReadTable<PimMdb::CGroup, GroupCells>},
    {{L"Organiser",
      {{L"Index", 50},
       {L"Kind", 90},
       {L"Title", 150},
       {L"Location", 100},
       {L"Start", 110},
       {L"End", 110},
       {L"Alarm (min)", 75},
       {L"Done", 45}},
      L"{0}: {1} \"{2}\" | {3} | {4} to {5} | alarm {6} | done {7}"},
     &suitecommon::kOrganiserTable,
     &ReadTable<PimMdb::COrganiser, OrganiserCells>},
    {{L"SMS",
      {{L"Entry", 60}, {L"Box", 60}, {L"Number", 120}, {L"Date", 110}, {L"Read", 45}, {L"Text", 240}},
      L"{0}: {1} | {2} | {3} | {5}"},
     &suitecommon::kSmsTable,
     &ReadTable<MsgMdb::CSms, SmsCells>},
    {{L"Profiles", {{L"Index", 50}, {L"Name", 150}, {L"Ring tone", 130}, {L"Volume", 60}, {L"Vibrate", 60}}, nullptr},
     &suitecommon::kProfileTable,
     &ReadTable<SetMdb::CProfile, ProfileCells>},
};

// The console line of a row: each "{n}" of the template replaced by the n-th text.
CString ConsoleLine(const wchar_t* pszTemplate, const std::vector<CString>& cells) {
    CString line;
    for (const wchar_t* p = pszTemplate; *p; ++p) {
        if (p[0] == L'{' && p[1] >= L'0' && p[1] <= L'9' && p[2] == L'}') {
            const size_t n = static_cast<size_t>(p[1] - L'0');
            if (n < cells.size()) line += cells[n];
            p += 2;
        } else {
            line += *p;
        }
    }
    return line;
}

const ViewEntry& EntryOf(ViewKind eKind) { return kViews[static_cast<int>(eKind)]; }

bool Fails(HRESULT hr, const wchar_t* what, const CString& strFile, CString& rWhy) {
    if (SUCCEEDED(hr)) return false;
    rWhy.Format(L"cannot %s %s (0x%08lX)", what, static_cast<const wchar_t*>(strFile), static_cast<unsigned long>(hr));
    return true;
}

}  // namespace

const TableView& ViewOf(ViewKind eKind) { return EntryOf(eKind).view; }

bool PrepareDatabases(const CString& strCommonFolder, CString& rWhy) {
    if (Fails(suitecommon::EnsureProviderRegistered(), L"register the SQLite provider for", L"OrvaneSQLite.dll", rWhy))
        return false;
    CreateDirectoryW(strCommonFolder, nullptr);
    CreateDirectoryW(strCommonFolder + L"\\Data", nullptr);
    for (const suitecommon::SuiteDatabase* database : suitecommon::kDatabases) {
        const CString file = suitecommon::DatabaseFile(strCommonFolder, *database);
        suitecommon::CSuiteDatabase db;
        if (Fails(db.Open(file), L"open the database", file, rWhy)) return false;
        for (const suitecommon::SuiteTable* definition : suitecommon::kTables)
            if (&definition->database == database &&
                Fails(db.EnsureTable(*definition), L"create a table in", file, rWhy))
                return false;
    }
    return true;
}

bool ReadRows(const CString& strCommonFolder, ViewKind eKind, Rows& rRows, CString& rWhy) {
    const ViewEntry& entry = EntryOf(eKind);
    const CString file = suitecommon::DatabaseFile(strCommonFolder, entry.table->database);
    suitecommon::CSuiteDatabase db;
    Rows rows;
    if (Fails(db.Open(file), L"open the database", file, rWhy) ||
        Fails(entry.read(db, *entry.table, rows), L"read a table of", file, rWhy))
        return false;
    rRows.swap(rows);
    return true;
}

bool PrintRows(const CString& strCommonFolder, CString& rWhy) {
    CString printedFile;
    for (int i = 0; i < kViewCount; ++i) {
        const ViewKind kind = static_cast<ViewKind>(i);
        const ViewEntry& entry = EntryOf(kind);
        if (!entry.view.consoleLine) continue;
        Rows rows;
        if (!ReadRows(strCommonFolder, kind, rows, rWhy)) return false;
        const CString file = suitecommon::DatabaseFile(strCommonFolder, entry.table->database);
        if (file != printedFile)
            Log().Say(L"rows of %s, read through the table classes:", static_cast<const wchar_t*>(file));
        printedFile = file;
        Log().Say(L"  %s (%s):", entry.view.title, entry.table->name);
        for (const std::vector<CString>& cells : rows)
            Log().Say(L"    %s", static_cast<const wchar_t*>(ConsoleLine(entry.view.consoleLine, cells)));
    }
    return true;
}

}  // namespace demo
