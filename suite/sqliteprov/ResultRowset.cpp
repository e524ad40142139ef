#include "ResultRowset.h"

#include <oledberr.h>

#include <new>

#include "ErrorsResult.h"
#include "ResultColumns.h"

namespace orvsql {

namespace {

HROW HandleOf(size_t index) { return static_cast<HROW>(index + 1); }

// What the rowset is: forward only, rows may be held, no bookmarks, no changes.
const PropertyDef kResultRowsetProperties[] = {
    {&DBPROPSET_ROWSET, DBPROP_IAccessor, VT_BOOL, false, 1, nullptr, L"IAccessor"},
    {&DBPROPSET_ROWSET, DBPROP_IColumnsInfo, VT_BOOL, false, 1, nullptr, L"IColumnsInfo"},
    {&DBPROPSET_ROWSET, DBPROP_IConvertType, VT_BOOL, false, 1, nullptr, L"IConvertType"},
    {&DBPROPSET_ROWSET, DBPROP_IRowset, VT_BOOL, false, 1, nullptr, L"IRowset"},
    {&DBPROPSET_ROWSET, DBPROP_IRowsetInfo, VT_BOOL, false, 1, nullptr, L"IRowsetInfo"},
    {&DBPROPSET_ROWSET, DBPROP_IRowsetChange, VT_BOOL, false, 0, nullptr, L"IRowsetChange"},
    {&DBPROPSET_ROWSET, DBPROP_IRowsetLocate, VT_BOOL, false, 0, nullptr, L"IRowsetLocate"},
    {&DBPROPSET_ROWSET, DBPROP_BOOKMARKS, VT_BOOL, false, 0, nullptr, L"Use Bookmarks"},
    {&DBPROPSET_ROWSET, DBPROP_CANSCROLLBACKWARDS, VT_BOOL, false, 0, nullptr, L"Scroll Backwards"},
    {&DBPROPSET_ROWSET, DBPROP_CANFETCHBACKWARDS, VT_BOOL, false, 0, nullptr, L"Fetch Backwards"},
    {&DBPROPSET_ROWSET, DBPROP_CANHOLDROWS, VT_BOOL, false, 1, nullptr, L"Hold Rows"},
    {&DBPROPSET_ROWSET, DBPROP_COMMITPRESERVE, VT_BOOL, false, 1, nullptr, L"Preserve on Commit"},
    {&DBPROPSET_ROWSET, DBPROP_ABORTPRESERVE, VT_BOOL, false, 1, nullptr, L"Preserve on Abort"},
    {&DBPROPSET_ROWSET, DBPROP_QUICKRESTART, VT_BOOL, false, 0, nullptr, L"Fast Restart"},
    {&DBPROPSET_ROWSET, DBPROP_MAXOPENROWS, VT_I4, false, 0, nullptr, L"Maximum Open Rows"},
    // It reads the file as it streams, on the session's connection: what other commands
    // of the session insert, change or delete meanwhile may show in the rows still to come.
    {&DBPROPSET_ROWSET, DBPROP_OTHERINSERT, VT_BOOL, false, 1, nullptr, L"Others' Inserts Visible"},
    {&DBPROPSET_ROWSET, DBPROP_OTHERUPDATEDELETE, VT_BOOL, false, 1, nullptr, L"Others' Changes Visible"},
};

// clang-format off
const InterfaceEntry<ResultRowset> kInterfaces[] = {
    {&IID_IUnknown,          As<ResultRowset, IRowset>,           nullptr, true},
    {&IID_IRowset,           As<ResultRowset, IRowset>,           nullptr, true},
    {&IID_IAccessor,         As<ResultRowset, IAccessor>,         nullptr, false},
    {&IID_IColumnsInfo,      As<ResultRowset, IColumnsInfo>,      nullptr, false},
    {&IID_IRowsetInfo,       As<ResultRowset, IRowsetInfo>,       nullptr, false},
    {&IID_IConvertType,      As<ResultRowset, IConvertType>,      nullptr, false},
    {&IID_ISupportErrorInfo, As<ResultRowset, ISupportErrorInfo>, nullptr, false},
};
// clang-format on

}  // namespace

InterfaceTable<ResultRowset> ResultRowset::Interfaces() { return TableOf(kInterfaces); }

HRESULT OpenResultRowset(const CreatorRef& creator, ConnectionPtr connection, Statement statement, REFIID riid,
                         IUnknown** ppRowset) {
    ResultRowset* rowset = new (std::nothrow) ResultRowset(creator, std::move(connection), std::move(statement));
    if (!rowset) return E_OUTOFMEMORY;
    HRESULT hr = rowset->QueryInterface(riid, reinterpret_cast<void**>(ppRowset));
    rowset->Release();
    return hr;
}

ResultRowset::ResultRowset(const CreatorRef& creator, ConnectionPtr connection, Statement statement)
    : m_creator(creator),
      m_connection(std::move(connection)),
      m_statement(std::move(statement)),
      m_schema(ResultSchema(m_statement.Get())),
      m_properties(kResultRowsetProperties, sizeof(kResultRowsetProperties) / sizeof(kResultRowsetProperties[0])),
      m_place(sqlite3_stmt_busy(m_statement.Get()) ? Place::OnNewRow : Place::Done) {}

ResultRowset::Row* ResultRowset::Find(HROW row) {
    if (row == DB_NULL_HROW || row > m_rows.size()) return nullptr;
    Row& r = m_rows[row - 1];
    return r.refs ? &r : nullptr;
}

void ResultRowset::CopyLiveRow() {
    Row* row = Find(m_liveRow);
    m_liveRow = DB_NULL_HROW;
    if (!row) return;
    row->values.resize(m_schema.columns.size());
    for (size_t c = 0; c < row->values.size(); ++c)
        row->values[c].Assign(CellFromColumn(m_statement.Get(), static_cast<int>(c)));
    row->live = false;
}

HRESULT ResultRowset::Step() {
    CopyLiveRow();
    int rc = sqlite3_step(m_statement.Get());
    if (rc == SQLITE_ROW) {
        m_place = Place::OnNewRow;
        return S_OK;
    }
    m_place = Place::Done;
    HRESULT hr = HResultFromSqlite(rc, m_connection->Db());
    // At its end the statement lets go of its read lock at once.
    sqlite3_reset(m_statement.Get());
    return hr;
}

HROW ResultRowset::TakeRow() {
    size_t index;
    if (!m_free.empty()) {
        index = m_free.back();
        m_free.pop_back();
    } else {
        index = m_rows.size();
        m_rows.emplace_back();
    }
    Row& row = m_rows[index];
    row.refs = 1;
    row.live = true;
    m_liveRow = HandleOf(index);
    m_place = Place::OnHandedRow;
    return m_liveRow;
}

HRESULT ResultRowset::GetNextRows(HCHAPTER, DBROWOFFSET lRowsOffset, DBROWCOUNT cRows, DBCOUNTITEM* pcRowsObtained,
                                  HROW** prghRows) {
    if (!pcRowsObtained || !prghRows) return E_INVALIDARG;
    *pcRowsObtained = 0;
    if (lRowsOffset < 0) return DB_E_CANTSCROLLBACKWARDS;
    if (cRows < 0) return DB_E_CANTFETCHBACKWARDS;
    if (cRows == 0) return S_OK;
    MethodEntry entry = Enter();
    m_fetched.clear();
    HRESULT hr = S_OK;
    for (DBROWOFFSET i = 0; i < lRowsOffset + cRows; ++i) {
        if (m_place == Place::OnHandedRow && FAILED(hr = Step())) break;
        if (m_place == Place::Done) {
            hr = DB_S_ENDOFROWSET;
            break;
        }
        if (i < lRowsOffset) m_place = Place::OnHandedRow;
        else m_fetched.push_back(TakeRow());
    }
    if (SUCCEEDED(hr) && !m_fetched.empty()) {
        HROW* out = *prghRows;
        if (!out && !(out = static_cast<HROW*>(CoTaskMemAlloc(m_fetched.size() * sizeof(HROW))))) hr = E_OUTOFMEMORY;
        if (SUCCEEDED(hr)) {
            for (size_t i = 0; i < m_fetched.size(); ++i) out[i] = m_fetched[i];
            *prghRows = out;
            *pcRowsObtained = m_fetched.size();
            return hr;
        }
    }
    ULONG refs = 0;
    for (HROW row : m_fetched) ReleaseRow(row, refs);
    return hr;
}

HRESULT ResultRowset::AddRefRows(DBCOUNTITEM cRows, const HROW rghRows[], DBREFCOUNT rgRefCounts[],
                                 DBROWSTATUS rgRowStatus[]) {
    if (cRows && !rghRows) return E_INVALIDARG;
    MethodEntry entry = Enter();
    return EachRow(cRows, rghRows, rgRefCounts, rgRowStatus, [this](HROW hRow, ULONG& refs, DBROWSTATUS& status) {
        Row* row = Find(hRow);
        if (row) refs = ++row->refs;
        else status = DBROWSTATUS_E_INVALID;
        return row != nullptr;
    });
}

HRESULT ResultRowset::ReleaseRows(DBCOUNTITEM cRows, const HROW rghRows[], DBROWOPTIONS[], DBREFCOUNT rgRefCounts[],
                                  DBROWSTATUS rgRowStatus[]) {
    if (cRows && !rghRows) return E_INVALIDARG;
    MethodEntry entry = Enter();
    return EachRow(cRows, rghRows, rgRefCounts, rgRowStatus, [this](HROW hRow, ULONG& refs, DBROWSTATUS& status) {
        const bool released = ReleaseRow(hRow, refs);
        if (!released) status = DBROWSTATUS_E_INVALID;
        return released;
    });
}

bool ResultRowset::ReleaseRow(HROW hRow, ULONG& refs) {
    Row* row = Find(hRow);
    if (!row) return false;
    if (--row->refs == 0) {
        if (hRow == m_liveRow) m_liveRow = DB_NULL_HROW;
        row->values.clear();
        m_free.push_back(hRow - 1);
    }
    refs = row->refs;
    return true;
}

HRESULT ResultRowset::GetData(HROW hRow, HACCESSOR hAccessor, void* pData) {
    MethodEntry entry = Enter();
    Accessor* accessor = m_accessors.Find(hAccessor);
    if (!accessor) return DB_E_BADACCESSORHANDLE;
    Row* row = Find(hRow);
    if (!row) return DB_E_BADROWHANDLE;
    if (accessor->bindings.empty()) return S_OK;
    if (!pData) return E_INVALIDARG;
    return ReadBindings(accessor->bindings, static_cast<BYTE*>(pData), [&](const DBBINDING& b, DBTYPE& columnType) {
        const int column = static_cast<int>(b.iOrdinal) - 1;
        columnType = m_schema.columns[column].type;
        return row->live ? CellFromColumn(m_statement.Get(), column) : row->values[column].View();
    });
}

HRESULT ResultRowset::RestartPosition(HCHAPTER) {
    MethodEntry entry = Enter();
    CopyLiveRow();
    sqlite3_reset(m_statement.Get());
    m_place = Place::OnHandedRow;
    HRESULT hr = Step();
    return FAILED(hr) ? hr : DB_S_COMMANDREEXECUTED;
}

}  // namespace orvsql
