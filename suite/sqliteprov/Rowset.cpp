#include "Rowset.h"

#include <oledberr.h>
#include <msdaguid.h>

#include <new>

#include "ColumnTypes.h"
#include "ColumnsInfo.h"
#include "Session.h"

namespace orvsql {

namespace {

const LONG kAllUpdates = DBPROPVAL_UP_CHANGE | DBPROPVAL_UP_DELETE | DBPROPVAL_UP_INSERT;
const LONG kFindOps = DBPROPVAL_CO_EQUALITY | DBPROPVAL_CO_STRING | DBPROPVAL_CO_CASESENSITIVE |
                      DBPROPVAL_CO_CASEINSENSITIVE | DBPROPVAL_CO_CONTAINS | DBPROPVAL_CO_BEGINSWITH;

const PropertyDef kRowsetProperties[] = {
    {&DBPROPSET_ROWSET, DBPROP_IAccessor, VT_BOOL, false, 1, nullptr, L"IAccessor"},
    {&DBPROPSET_ROWSET, DBPROP_IColumnsInfo, VT_BOOL, false, 1, nullptr, L"IColumnsInfo"},
    {&DBPROPSET_ROWSET, DBPROP_IConvertType, VT_BOOL, false, 1, nullptr, L"IConvertType"},
    {&DBPROPSET_ROWSET, DBPROP_IRowset, VT_BOOL, false, 1, nullptr, L"IRowset"},
    {&DBPROPSET_ROWSET, DBPROP_IRowsetInfo, VT_BOOL, false, 1, nullptr, L"IRowsetInfo"},
    {&DBPROPSET_ROWSET, DBPROP_IRowsetChange, VT_BOOL, true, 0, nullptr, L"IRowsetChange"},
    {&DBPROPSET_ROWSET, DBPROP_IRowsetUpdate, VT_BOOL, true, 0, nullptr, L"IRowsetUpdate"},
    {&DBPROPSET_ROWSET, DBPROP_IRowsetLocate, VT_BOOL, true, 0, nullptr, L"IRowsetLocate"},
    {&DBPROPSET_ROWSET, DBPROP_IRowsetScroll, VT_BOOL, true, 0, nullptr, L"IRowsetScroll"},
    {&DBPROPSET_ROWSET, DBPROP_IRowsetFind, VT_BOOL, true, 0, nullptr, L"IRowsetFind"},
    {&DBPROPSET_ROWSET, DBPROP_IRowsetIdentity, VT_BOOL, true, 0, nullptr, L"IRowsetIdentity"},
    {&DBPROPSET_ROWSET, DBPROP_BOOKMARKS, VT_BOOL, true, 0, nullptr, L"Use Bookmarks"},
    {&DBPROPSET_ROWSET, DBPROP_UPDATABILITY, VT_I4, true, 0, nullptr, L"Updatability"},
    {&DBPROPSET_ROWSET, DBPROP_CANSCROLLBACKWARDS, VT_BOOL, false, 1, nullptr, L"Scroll Backwards"},
    {&DBPROPSET_ROWSET, DBPROP_CANFETCHBACKWARDS, VT_BOOL, false, 1, nullptr, L"Fetch Backwards"},
    {&DBPROPSET_ROWSET, DBPROP_CANHOLDROWS, VT_BOOL, false, 1, nullptr, L"Hold Rows"},
    {&DBPROPSET_ROWSET, DBPROP_OWNINSERT, VT_BOOL, false, 1, nullptr, L"Own Inserts Visible"},
    {&DBPROPSET_ROWSET, DBPROP_OWNUPDATEDELETE, VT_BOOL, false, 1, nullptr, L"Own Changes Visible"},
    {&DBPROPSET_ROWSET, DBPROP_REMOVEDELETED, VT_BOOL, false, 1, nullptr, L"Remove Deleted Rows"},
    {&DBPROPSET_ROWSET, DBPROP_ORDEREDBOOKMARKS, VT_BOOL, false, 1, nullptr, L"Bookmarks Ordered"},
    {&DBPROPSET_ROWSET, DBPROP_LITERALBOOKMARKS, VT_BOOL, false, 0, nullptr, L"Literal Bookmarks"},
    {&DBPROPSET_ROWSET, DBPROP_BOOKMARKTYPE, VT_I4, false, DBPROPVAL_BMK_NUMERIC, nullptr, L"Bookmark Type"},
    {&DBPROPSET_ROWSET, DBPROP_COMMITPRESERVE, VT_BOOL, false, 1, nullptr, L"Preserve on Commit"},
    {&DBPROPSET_ROWSET, DBPROP_ABORTPRESERVE, VT_BOOL, false, 1, nullptr, L"Preserve on Abort"},
    {&DBPROPSET_ROWSET, DBPROP_IMMOBILEROWS, VT_BOOL, false, 1, nullptr, L"Immobile Rows"},
    {&DBPROPSET_ROWSET, DBPROP_QUICKRESTART, VT_BOOL, false, 1, nullptr, L"Fast Restart"},
    {&DBPROPSET_ROWSET, DBPROP_MAXOPENROWS, VT_I4, false, 0, nullptr, L"Maximum Open Rows"},
    {&DBPROPSET_ROWSET, DBPROP_FINDCOMPAREOPS, VT_I4, false, kFindOps, nullptr, L"Find Operations"},
};

// The properties that would let a rowset change its table.
const DBPROPID kChangeProperties[] = {DBPROP_IRowsetChange, DBPROP_IRowsetUpdate, DBPROP_UPDATABILITY};

// Marks each asked-for change property not settable: the file cannot be written.
void RefuseChanges(ULONG cSets, DBPROPSET* sets) {
    for (ULONG s = 0; s < cSets; ++s) {
        if (!IsEqualGUID(sets[s].guidPropertySet, DBPROPSET_ROWSET)) continue;
        for (ULONG p = 0; p < sets[s].cProperties; ++p) {
            DBPROP& prop = sets[s].rgProperties[p];
            const bool on = (prop.vValue.vt == VT_BOOL && prop.vValue.boolVal) ||
                            (prop.vValue.vt == VT_I4 && prop.vValue.lVal);
            for (DBPROPID id : kChangeProperties)
                if (prop.dwPropertyID == id && on)
                    prop.dwStatus = prop.dwOptions == DBPROPOPTIONS_REQUIRED ? DBPROPSTATUS_NOTSETTABLE
                                                                             : DBPROPSTATUS_NOTSET;
        }
    }
}

bool AnyRequiredFailed(ULONG cSets, const DBPROPSET* sets) {
    for (ULONG s = 0; s < cSets; ++s)
        for (ULONG p = 0; p < sets[s].cProperties; ++p)
            if (sets[s].rgProperties[p].dwOptions == DBPROPOPTIONS_REQUIRED &&
                sets[s].rgProperties[p].dwStatus != DBPROPSTATUS_OK)
                return true;
    return false;
}

}  // namespace

HRESULT OpenTableRowset(Session* session, const ConnectionPtr& connection, const std::wstring& table,
                        ULONG cPropertySets, DBPROPSET rgPropertySets[], REFIID riid, IUnknown** ppRowset) {
    TableSchema schema;
    HRESULT hr = LoadTableSchema(connection->Db(), table, schema);
    if (FAILED(hr)) return hr;
    Rowset* rowset = new (std::nothrow) Rowset(session, connection, std::move(schema));
    if (!rowset) return E_OUTOFMEMORY;
    HRESULT prepared = rowset->Prepare(cPropertySets, rgPropertySets);
    if (FAILED(prepared) || !ppRowset) {
        rowset->Release();
        return prepared;
    }
    hr = rowset->QueryInterface(riid, reinterpret_cast<void**>(ppRowset));
    rowset->Release();
    return FAILED(hr) ? hr : prepared;
}

Rowset::Rowset(Session* session, ConnectionPtr connection, TableSchema schema)
    : m_sessionRef(session->Identity()),
      m_connection(std::move(connection)),
      m_schema(std::move(schema)),
      m_properties(kRowsetProperties, sizeof(kRowsetProperties) / sizeof(kRowsetProperties[0])) {}

Rowset::~Rowset() = default;

HRESULT Rowset::Prepare(ULONG cPropertySets, DBPROPSET rgPropertySets[]) {
    HRESULT propertiesResult = cPropertySets ? m_properties.Set(cPropertySets, rgPropertySets) : S_OK;
    if (AnyRequiredFailed(cPropertySets, rgPropertySets)) return DB_E_ERRORSOCCURRED;
    // Interfaces that stand on others bring them along.
    if (Has(DBPROP_IRowsetUpdate) || m_properties.Number(DBPROPSET_ROWSET, DBPROP_UPDATABILITY) != 0)
        m_properties.SetBool(DBPROPSET_ROWSET, DBPROP_IRowsetChange, true);
    if (Has(DBPROP_IRowsetScroll)) m_properties.SetBool(DBPROPSET_ROWSET, DBPROP_IRowsetLocate, true);
    if (Has(DBPROP_IRowsetLocate)) m_properties.SetBool(DBPROPSET_ROWSET, DBPROP_BOOKMARKS, true);

    sqlite3* db = m_connection->Db();
    if (sqlite3_db_readonly(db, "main") == 1 && (Has(DBPROP_IRowsetChange) || Has(DBPROP_IRowsetUpdate))) {
        m_properties.SetBool(DBPROPSET_ROWSET, DBPROP_IRowsetChange, false);
        m_properties.SetBool(DBPROPSET_ROWSET, DBPROP_IRowsetUpdate, false);
        RefuseChanges(cPropertySets, rgPropertySets);
        if (AnyRequiredFailed(cPropertySets, rgPropertySets)) return DB_E_ERRORSOCCURRED;
        propertiesResult = DB_S_ERRORSOCCURRED;
    }
    const std::string& t = m_schema.quotedName;
    struct Query {
        Statement* stmt;
        std::string sql;
    };
    const Query queries[] = {
        {&m_cursor, "SELECT rowid, * FROM " + t + " WHERE rowid > ?1 ORDER BY rowid"},
        {&m_backward, "SELECT rowid FROM " + t + " WHERE rowid <= ?1 ORDER BY rowid DESC"},
        {&m_skipForward, "SELECT rowid FROM " + t + " WHERE rowid > ?1 ORDER BY rowid LIMIT 1 OFFSET ?2"},
        {&m_skipBackward, "SELECT rowid FROM " + t + " WHERE rowid <= ?1 ORDER BY rowid DESC LIMIT 1 OFFSET ?2"},
        {&m_byRowid, "SELECT rowid, * FROM " + t + " WHERE rowid = ?1"},
        {&m_count, "SELECT count(*) FROM " + t},
        {&m_rank, "SELECT count(*) FROM " + t + " WHERE rowid < ?1"},
        {&m_nth, "SELECT rowid FROM " + t + " ORDER BY rowid LIMIT 1 OFFSET ?1"},
        {&m_delete, "DELETE FROM " + t + " WHERE rowid = ?1"},
    };
    for (const Query& q : queries) {
        int rc = q.stmt->Prepare(db, q.sql);
        if (rc != SQLITE_OK) return HResultFromSqlite(rc, db);
    }
    return propertiesResult == S_OK ? S_OK : DB_S_ERRORSOCCURRED;
}

bool Rowset::Has(DBPROPID id) const { return m_properties.Bool(DBPROPSET_ROWSET, id); }

bool Rowset::Updatable(LONG operation) const {
    if (!Has(DBPROP_IRowsetChange)) return false;
    LONG allowed = m_properties.Number(DBPROPSET_ROWSET, DBPROP_UPDATABILITY);
    if (allowed == 0) allowed = kAllUpdates;
    return (allowed & operation) != 0;
}

DBTYPE Rowset::ColumnTypeOf(DBORDINAL ordinal) const {
    return ordinal == 0 ? static_cast<DBTYPE>(DBTYPE_BYTES) : m_schema.columns[ordinal - 1].type;
}

HRESULT Rowset::QueryInterface(REFIID riid, void** ppv) {
    if (!ppv) return E_POINTER;
    *ppv = nullptr;
    if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IRowset))
        *ppv = static_cast<IRowset*>(static_cast<IRowsetScroll*>(this));
    else if (IsEqualIID(riid, IID_IAccessor)) *ppv = static_cast<IAccessor*>(this);
    else if (IsEqualIID(riid, IID_IColumnsInfo)) *ppv = static_cast<IColumnsInfo*>(this);
    else if (IsEqualIID(riid, IID_IRowsetInfo)) *ppv = static_cast<IRowsetInfo*>(this);
    else if (IsEqualIID(riid, IID_IConvertType)) *ppv = static_cast<IConvertType*>(this);
    else if (IsEqualIID(riid, IID_IRowsetLocate) && Has(DBPROP_IRowsetLocate)) *ppv = static_cast<IRowsetLocate*>(this);
    else if (IsEqualIID(riid, IID_IRowsetScroll) && Has(DBPROP_IRowsetScroll)) *ppv = static_cast<IRowsetScroll*>(this);
    else if (IsEqualIID(riid, IID_IRowsetChange) && Has(DBPROP_IRowsetChange)) *ppv = static_cast<IRowsetChange*>(this);
    else if (IsEqualIID(riid, IID_IRowsetUpdate) && Has(DBPROP_IRowsetUpdate)) *ppv = static_cast<IRowsetUpdate*>(this);
    else if (IsEqualIID(riid, IID_IRowsetFind) && Has(DBPROP_IRowsetFind)) *ppv = static_cast<IRowsetFind*>(this);
    else if (IsEqualIID(riid, IID_IRowsetIdentity) && Has(DBPROP_IRowsetIdentity))
        *ppv = static_cast<IRowsetIdentity*>(this);
    else return E_NOINTERFACE;
    AddRef();
    return S_OK;
}

HRESULT Rowset::AddRefAccessor(HACCESSOR hAccessor, DBREFCOUNT* pcRefCount) {
    Connection::Guard guard(*m_connection);
    return m_accessors.AddRef(hAccessor, pcRefCount);
}

HRESULT Rowset::CreateAccessor(DBACCESSORFLAGS dwAccessorFlags, DBCOUNTITEM cBindings, const DBBINDING rgBindings[],
                               DBLENGTH cbRowSize, HACCESSOR* phAccessor, DBBINDSTATUS rgStatus[]) {
    Connection::Guard guard(*m_connection);
    return m_accessors.Create(dwAccessorFlags, cBindings, rgBindings, cbRowSize, &m_schema, Has(DBPROP_BOOKMARKS),
                              phAccessor, rgStatus);
}

HRESULT Rowset::GetBindings(HACCESSOR hAccessor, DBACCESSORFLAGS* pdwAccessorFlags, DBCOUNTITEM* pcBindings,
                            DBBINDING** prgBindings) {
    Connection::Guard guard(*m_connection);
    return m_accessors.GetBindings(hAccessor, pdwAccessorFlags, pcBindings, prgBindings);
}

HRESULT Rowset::ReleaseAccessor(HACCESSOR hAccessor, DBREFCOUNT* pcRefCount) {
    Connection::Guard guard(*m_connection);
    return m_accessors.Release(hAccessor, pcRefCount);
}

HRESULT Rowset::GetColumnInfo(DBORDINAL* pcColumns, DBCOLUMNINFO** prgInfo, OLECHAR** ppStringsBuffer) {
    return DescribeColumns(m_schema, Has(DBPROP_BOOKMARKS), Has(DBPROP_IRowsetChange), pcColumns, prgInfo,
                           ppStringsBuffer);
}

HRESULT Rowset::MapColumnIDs(DBORDINAL cColumnIDs, const DBID rgColumnIDs[], DBORDINAL rgColumns[]) {
    return MapColumnNames(m_schema, Has(DBPROP_BOOKMARKS), cColumnIDs, rgColumnIDs, rgColumns);
}

HRESULT Rowset::GetProperties(const ULONG cPropertyIDSets, const DBPROPIDSET rgPropertyIDSets[], ULONG* pcPropertySets,
                              DBPROPSET** prgPropertySets) {
    return m_properties.Get(cPropertyIDSets, rgPropertyIDSets, pcPropertySets, prgPropertySets);
}

HRESULT Rowset::GetReferencedRowset(DBORDINAL iOrdinal, REFIID riid, IUnknown** ppReferencedRowset) {
    if (!ppReferencedRowset) return E_INVALIDARG;
    *ppReferencedRowset = nullptr;
    if (iOrdinal > m_schema.columns.size()) return DB_E_BADORDINAL;
    if (iOrdinal != 0 || !Has(DBPROP_BOOKMARKS)) return DB_E_NOTAREFERENCECOLUMN;
    return QueryInterface(riid, reinterpret_cast<void**>(ppReferencedRowset));
}

HRESULT Rowset::GetSpecification(REFIID riid, IUnknown** ppCreator) {
    if (!ppCreator) return E_INVALIDARG;
    return m_sessionRef->QueryInterface(riid, reinterpret_cast<void**>(ppCreator));
}

HRESULT Rowset::CanConvert(DBTYPE wFromType, DBTYPE wToType, DBCONVERTFLAGS dwConvertFlags) {
    return CanConvertColumn(m_converter, wFromType, wToType, dwConvertFlags);
}

HRESULT Rowset::IsSameRow(HROW hThisRow, HROW hThatRow) {
    Connection::Guard guard(*m_connection);
    RowSlot* a = m_rows.Find(hThisRow);
    RowSlot* b = m_rows.Find(hThatRow);
    if (!a || !b) return DB_E_BADROWHANDLE;
    if (a->deleted || b->deleted) return DB_E_DELETEDROW;
    if (a == b) return S_OK;
    if (a->pending == DBPENDINGSTATUS_NEW || b->pending == DBPENDINGSTATUS_NEW) return S_FALSE;
    return a->rowid == b->rowid ? S_OK : S_FALSE;
}

}  // namespace orvsql
