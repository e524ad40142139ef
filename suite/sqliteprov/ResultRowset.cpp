#include "ResultRowset.h"

#include <oledberr.h>

#include <new>

#include "ColumnsInfo.h"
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
};

}  // namespace

HRESULT OpenResultRowset(IUnknown* creator, ConnectionPtr connection, Statement statement, REFIID riid,
                         IUnknown** ppRowset) {
    ResultRowset* rowset = new (std::nothrow) ResultRowset(creator, std::move(connection), std::move(statement));
    if (!rowset) return E_OUTOFMEMORY;
    HRESULT hr = rowset->QueryInterface(riid, reinterpret_cast<void**>(ppRowset));
    rowset->Release();
    return hr;
}

ResultRowset::ResultRowset(IUnknown* creator, ConnectionPtr connection, Statement statement)
    : m_creator(creator),
      m_connection(std::move(connection)),
      m_statement(std::move(statement)),
      m_schema(ResultSchema(m_statement.Get())),
      m_properties(kResultRowsetProperties, sizeof(kResultRowsetProperties) / sizeof(kResultRowsetProperties[0])),
      m_place(sqlite3_stmt_busy(m_statement.Get()) ? Place::OnNewRow : Place::Done) {}

HRESULT ResultRowset::QueryInterface(REFIID riid, void** ppv) {
    if (!ppv) return E_POINTER;
    *ppv = nullptr;
    if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IRowset)) *ppv = static_cast<IRowset*>(this);
    else if (IsEqualIID(riid, IID_IAccessor)) *ppv = static_cast<IAccessor*>(this);
    else if (IsEqualIID(riid, IID_IColumnsInfo)) *ppv = static_cast<IColumnsInfo*>(this);
    else if (IsEqualIID(riid, IID_IRowsetInfo)) *ppv = static_cast<IRowsetInfo*>(this);
    else if (IsEqualIID(riid, IID_IConvertType)) *ppv = static_cast<IConvertType*>(this);
    else return E_NOINTERFACE;
    AddRef();
    return S_OK;
}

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
    Connection::Guard guard(*m_connection);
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
    for (HROW row : m_fetched) ReleaseRows(1, &row, nullptr, nullptr, nullptr);
    return hr;
}

HRESULT ResultRowset::AddRefRows(DBCOUNTITEM cRows, const HROW rghRows[], DBREFCOUNT rgRefCounts[],
                                 DBROWSTATUS rgRowStatus[]) {
    if (cRows && !rghRows) return E_INVALIDARG;
    Connection::Guard guard(*m_connection);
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
    Connection::Guard guard(*m_connection);
    return EachRow(cRows, rghRows, rgRefCounts, rgRowStatus, [this](HROW hRow, ULONG& refs, DBROWSTATUS& status) {
        Row* row = Find(hRow);
        if (!row) {
            status = DBROWSTATUS_E_INVALID;
            return false;
        }
        if (--row->refs == 0) {
            if (hRow == m_liveRow) m_liveRow = DB_NULL_HROW;
            row->values.clear();
            m_free.push_back(hRow - 1);
        }
        refs = row->refs;
        return true;
    });
}

HRESULT ResultRowset::GetData(HROW hRow, HACCESSOR hAccessor, void* pData) {
    Connection::Guard guard(*m_connection);
    Accessor* accessor = m_accessors.Find(hAccessor);
    if (!accessor) return DB_E_BADACCESSORHANDLE;
    Row* row = Find(hRow);
    if (!row) return DB_E_BADROWHANDLE;
    if (accessor->bindings.empty()) return S_OK;
    if (!pData) return E_INVALIDARG;
    BYTE* data = static_cast<BYTE*>(pData);
    size_t failed = 0;
    for (const DBBINDING& b : accessor->bindings) {
        const int column = static_cast<int>(b.iOrdinal) - 1;
        Cell cell = row->live ? CellFromColumn(m_statement.Get(), column) : row->values[column].View();
        bool direct = cell.kind == SQLITE_NULL || (b.wType == DBTYPE_WSTR && cell.kind == SQLITE_TEXT);
        DBSTATUS status = ReadCell(cell, m_schema.columns[column].type, b, data, direct ? nullptr : m_converter.Get());
        if (b.dwPart & DBPART_STATUS) memcpy(data + b.obStatus, &status, sizeof(status));
        if (status != DBSTATUS_S_OK && status != DBSTATUS_S_ISNULL && status != DBSTATUS_S_TRUNCATED) ++failed;
    }
    return ErrorsResult(failed, accessor->bindings.size());
}

HRESULT ResultRowset::RestartPosition(HCHAPTER) {
    Connection::Guard guard(*m_connection);
    CopyLiveRow();
    sqlite3_reset(m_statement.Get());
    m_place = Place::OnHandedRow;
    HRESULT hr = Step();
    return FAILED(hr) ? hr : DB_S_COMMANDREEXECUTED;
}

HRESULT ResultRowset::AddRefAccessor(HACCESSOR hAccessor, DBREFCOUNT* pcRefCount) {
    Connection::Guard guard(*m_connection);
    return m_accessors.AddRef(hAccessor, pcRefCount);
}

HRESULT ResultRowset::CreateAccessor(DBACCESSORFLAGS dwAccessorFlags, DBCOUNTITEM cBindings,
                                     const DBBINDING rgBindings[], DBLENGTH cbRowSize, HACCESSOR* phAccessor,
                                     DBBINDSTATUS rgStatus[]) {
    Connection::Guard guard(*m_connection);
    return m_accessors.Create(dwAccessorFlags, cBindings, rgBindings, cbRowSize, &m_schema, false, phAccessor,
                              rgStatus);
}

HRESULT ResultRowset::GetBindings(HACCESSOR hAccessor, DBACCESSORFLAGS* pdwAccessorFlags, DBCOUNTITEM* pcBindings,
                                  DBBINDING** prgBindings) {
    Connection::Guard guard(*m_connection);
    return m_accessors.GetBindings(hAccessor, pdwAccessorFlags, pcBindings, prgBindings);
}

HRESULT ResultRowset::ReleaseAccessor(HACCESSOR hAccessor, DBREFCOUNT* pcRefCount) {
    Connection::Guard guard(*m_connection);
    return m_accessors.Release(hAccessor, pcRefCount);
}

HRESULT ResultRowset::GetColumnInfo(DBORDINAL* pcColumns, DBCOLUMNINFO** prgInfo, OLECHAR** ppStringsBuffer) {
    return DescribeColumns(m_schema, false, false, pcColumns, prgInfo, ppStringsBuffer);
}

HRESULT ResultRowset::MapColumnIDs(DBORDINAL cColumnIDs, const DBID rgColumnIDs[], DBORDINAL rgColumns[]) {
    return MapColumnNames(m_schema, false, cColumnIDs, rgColumnIDs, rgColumns);
}

HRESULT ResultRowset::GetProperties(const ULONG cPropertyIDSets, const DBPROPIDSET rgPropertyIDSets[],
                                    ULONG* pcPropertySets, DBPROPSET** prgPropertySets) {
    return m_properties.Get(cPropertyIDSets, rgPropertyIDSets, pcPropertySets, prgPropertySets);
}

HRESULT ResultRowset::GetReferencedRowset(DBORDINAL iOrdinal, REFIID, IUnknown** ppReferencedRowset) {
    if (!ppReferencedRowset) return E_INVALIDARG;
    *ppReferencedRowset = nullptr;
    return iOrdinal > m_schema.columns.size() ? DB_E_BADORDINAL : DB_E_NOTAREFERENCECOLUMN;
}

HRESULT ResultRowset::GetSpecification(REFIID riid, IUnknown** ppCreator) {
    if (!ppCreator) return E_INVALIDARG;
    return m_creator->QueryInterface(riid, reinterpret_cast<void**>(ppCreator));
}

HRESULT ResultRowset::CanConvert(DBTYPE wFromType, DBTYPE wToType, DBCONVERTFLAGS dwConvertFlags) {
    return CanConvertColumn(m_converter, wFromType, wToType, dwConvertFlags);
}

}  // namespace orvsql
