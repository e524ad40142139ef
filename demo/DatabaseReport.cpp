#include "DatabaseReport.h"

#include "DateText.h"
#include "DemoLog.h"
#include "RowAccess.h"
#include "SuiteDatabases.h"
#include "Vocabulary.h"

#include <ROVezo/Tables.h>

namespace demo {

namespace {

CString Number(LONG n) {
    CString text;
    text.Format(L"%ld", static_cast<long>(n));
    return text;
}

// A null date reads as 0.
CString DateText(DATE dt) { return dt != 0 ? CString(phonemodel::FormatDateText(dt).c_str()) : CString(L"-"); }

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

// How a view shows a column of its table: as the table keeps it (a number, a text, a
// date), or read for people.
enum class Shown { AsKept, InMemory, OrganiserKind, YesNo };

// A column of a view, titled with its table column's heading. A number in its memory
// also reads the memory's column.
struct ViewColumn {
    DBORDINAL ordinal;
    int width;  // in pixels at 96 dots per inch
    Shown shown = Shown::AsKept;
    DBORDINAL memory = 0;
};

template <class TTable>
CString CellText(const TTable& row, const suitecommon::SuiteTable& table, const ViewColumn& column) {
    const DBORDINAL n = column.ordinal;
    const suitecommon::SqlType type = table.columns[n - 1].type;
    switch (column.shown) {
    case Shown::InMemory:
        return CString(MemoryName(suitecommon::GetI4(row, column.memory))) + L" " + Number(suitecommon::GetI4(row, n));
    case Shown::OrganiserKind: return OrgKindWords(suitecommon::GetI4(row, n));
    case Shown::YesNo: {
        const bool set = type == suitecommon::SqlType::DateTime ? suitecommon::GetDate(row, n) != 0
                                                                : suitecommon::GetI4(row, n) != 0;
        return set ? L"yes" : L"no";
    }
    case Shown::AsKept: break;
    }
    switch (type) {
    case suitecommon::SqlType::Integer: return Number(suitecommon::GetI4(row, n));
    case suitecommon::SqlType::Varchar: return suitecommon::GetText(row, n).c_str();
    case suitecommon::SqlType::DateTime: return DateText(suitecommon::GetDate(row, n));
    case suitecommon::SqlType::Real: break;
    }
    return CString();
}

struct ViewEntry;
using RowReader = HRESULT (*)(suitecommon::CSuiteDatabase&, const ViewEntry&, Rows&);

// One tab: its table, the columns it shows, its console line and the reader of its table class.
struct ViewEntry {
    const wchar_t* title;
    const suitecommon::SuiteTable& table;
    std::vector<ViewColumn> columns;
    const wchar_t* consoleLine;
    RowReader read;
};

template <class TTable>
HRESULT ReadTable(suitecommon::CSuiteDatabase& db, const ViewEntry& entry, Rows& rRows) {
    TTable table;
    HRESULT hr = db.OpenTable(table);
    if (FAILED(hr)) return hr;
    for (hr = table.MoveFirst(); hr == S_OK; hr = table.MoveNext()) {
        std::vector<CString> cells;
        for (const ViewColumn& column : entry.columns) cells.push_back(CellText(table, entry.table, column));
        rRows.push_back(cells);
    }
    return FAILED(hr) ? hr : S_OK;
}

// The view of the table that the table class reads.
template <class TTable>
ViewEntry View(const wchar_t* pszTitle, std::vector<ViewColumn> columns, const wchar_t* pszConsoleLine) {
    return {pszTitle, suitecommon::TableOf<TTable>(), std::move(columns), pszConsoleLine, &ReadTable<TTable>};
}

namespace pb = suitecommon::phonebook;
namespace grp = suitecommon::phonegroup;
namespace org = suitecommon::organiser;
namespace sms = suitecommon::sms;
namespace pro = suitecommon::profile;

const ViewEntry kViews[kViewCount] = {
    View<PimMdb::CPhonebook>(L"Phonebook",
                             {{pb::kEntryIndex, 60, Shown::InMemory, pb::kMemory},
                              {pb::kName, 150},
                              {pb::kNumber, 130},
                              {pb::kEmail, 170},
                              {pb::kGroupName, 90}},
                             L"{0}: {1} | {2} | {3} | group {4}"),
    View<PimMdb::CGroup>(L"Groups", {{grp::kGroupIndex, 50}, {grp::kName, 150}, {grp::kRingTone, 150}},
                         L"{0}: {1} | ring tone {2}"),
    View<PimMdb::COrganiser>(L"Organiser",
                             {{org::kEntryIndex, 50},
                              {org::kKind, 90, Shown::OrganiserKind},
                              {org::kTitle, 150},
                              {org::kLocation, 100},
                              {org::kStartDate, 110},
                              {org::kEndDate, 110},
                              {org::kAlarmMinutes, 75},
                              {org::kDone, 45, Shown::YesNo}},
                             L"{0}: {1} \"{2}\" | {3} | {4} to {5} | alarm {6} | done {7}"),
    View<MsgMdb::CSms>(L"SMS",
                       {{sms::kEntryIndex, 60, Shown::InMemory, sms::kMemory},
                        {sms::kBox, 60},
                        {sms::kNumber, 120},
                        {sms::kSentDate, 110},
                        {sms::kReadDate, 45, Shown::YesNo},
                        {sms::kText, 240}},
                       L"{0}: {1} | {2} | {3} | {5}"),
    View<SetMdb::CProfile>(L"Profiles",
                           {{pro::kProfileIndex, 50},
                            {pro::kName, 150},
                            {pro::kRingTone, 130},
                            {pro::kVolume, 60},
                            {pro::kVibrate, 60, Shown::YesNo}},
                           nullptr),
};

// The console line of a row: each "{n}" of the template replaced by the n-th text.
CString ConsoleLine(const wchar_t* pszTemplate, const std::vector<CString>& cells) {
    // With the cells "1", "Family" and "Bell", the template "{0}: {1} | ring tone {2}" gives "1:
    // Family | ring tone Bell".
    CString line;
    for (const wchar_t* p = pszTemplate; *p; ++p) {
        // The tests stop at the first mismatch, so a brace near the end never leads past the
        // terminating null. Only a single digit is recognised, which limits a template to the
        // first ten cells; a number without a cell adds nothing.
        if (p[0] == L'{' && p[1] >= L'0' && p[1] <= L'9' && p[2] == L'}') {
            const size_t n = static_cast<size_t>(p[1] - L'0');
            if (n < cells.size()) line += cells[n];
            // Together with the loop's own step this passes all three characters of "{n}".
            p += 2;
        } else {
            line += *p;
        }
    }
    return line;
}

const ViewEntry& EntryOf(ViewKind eKind) { return kViews[static_cast<int>(eKind)]; }

// The window's side of a view: its columns titled with their headings in the table file.
TableView WindowView(const ViewEntry& entry) {
    TableView view{entry.title, {}, entry.consoleLine};
    for (const ViewColumn& column : entry.columns)
        view.columns.push_back({entry.table.columns[column.ordinal - 1].heading, column.width});
    return view;
}

// On success rWhy stays as it was, which lets callers chain several steps with || and keep the
// message of the first that failed.
bool Fails(HRESULT hr, const wchar_t* what, const CString& strFile, CString& rWhy) {
    if (SUCCEEDED(hr)) return false;
    rWhy.Format(L"cannot %s %s (0x%08lX)", what, static_cast<const wchar_t*>(strFile), static_cast<unsigned long>(hr));
    return true;
}

}  // namespace

const TableView& ViewOf(ViewKind eKind) {
    static const std::vector<TableView> views = [] {
        std::vector<TableView> all;
        for (const ViewEntry& entry : kViews) all.push_back(WindowView(entry));
        return all;
    }();
    return views[static_cast<size_t>(eKind)];
}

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
    const CString file = suitecommon::DatabaseFile(strCommonFolder, entry.table.database);
    suitecommon::CSuiteDatabase db;
    Rows rows;
    if (Fails(db.Open(file), L"open the database", file, rWhy) ||
        Fails(entry.read(db, entry, rows), L"read a table of", file, rWhy))
        return false;
    rRows.swap(rows);
    return true;
}

bool PrintRows(const CString& strCommonFolder, CString& rWhy) {
    CString printedFile;
    for (int i = 0; i < kViewCount; ++i) {
        const ViewKind kind = static_cast<ViewKind>(i);
        const ViewEntry& entry = EntryOf(kind);
        if (!entry.consoleLine) continue;
        Rows rows;
        if (!ReadRows(strCommonFolder, kind, rows, rWhy)) return false;
        const CString file = suitecommon::DatabaseFile(strCommonFolder, entry.table.database);
        if (file != printedFile)
            Log().Say(L"rows of %s, read through the table classes:", static_cast<const wchar_t*>(file));
        printedFile = file;
        Log().Say(L"  %s (%s):", entry.title, entry.table.name);
        for (const std::vector<CString>& cells : rows)
            Log().Say(L"    %s", static_cast<const wchar_t*>(ConsoleLine(entry.consoleLine, cells)));
    }
    return true;
}

}  // namespace demo
