#include "Rowset.h"

#include <oledberr.h>
#include <msdaguid.h>

#include <new>

#include "ColumnTypes.h"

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
    // A table's rowset reads each row from the file when it fetches or reads it; a copy's sees nothing but the copy.
    {&DBPROPSET_ROWSET, DBPROP_OTHERINSERT, VT_BOOL, false, 1, nullptr, L"Others' Inserts Visible"},
    {&DBPROPSET_ROWSET, DBPROP_OTHERUPDATEDELETE, VT_BOOL, false, 1, nullptr, L"Others' Changes Visible"},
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

HRESULT OpenTableRowset(const CreatorRef& creator, const ConnectionPtr& connection, TableKind kind,
                        const std::wstring& table, ULONG cPropertySets, DBPROPSET rgPropertySets[], REFIID riid,
                        IUnknown** ppRowset) {
    TableSchema schema;
    HRESULT hr = LoadTableSchema(connection->Db(), table, schema);
    if (FAILED(hr)) return hr;
    Rowset* rowset = new (std::nothrow) Rowset(creator, connection, std::move(schema));
    if (!rowset) return E_OUTOFMEMORY;
    HRESULT prepared = rowset->Prepare(cPropertySets, rgPropertySets, kind);
    if (FAILED(prepared) || !ppRowset) {
        rowset->Release();
        return prepared;
    }
    hr = rowset->QueryInterface(riid, reinterpret_cast<void**>(ppRowset));
    rowset->Release();
    return FAILED(hr) ? hr : prepared;
}

Rowset::Rowset(const CreatorRef& creator, ConnectionPtr connection, TableSchema schema)
    : m_creator(creator),
      m_connection(std::move(connection)),
      m_schema(std::move(schema)),
      m_properties(kRowsetProperties, sizeof(kRowsetProperties) / sizeof(kRowsetProperties[0])) {}

Rowset::~Rowset() = default;

HRESULT Rowset::Prepare(ULONG cPropertySets, DBPROPSET rgPropertySets[], TableKind kind) {
    HRESULT propertiesResult = cPropertySets ? m_properties.Set(cPropertySets, rgPropertySets) : S_OK;
    if (AnyRequiredFailed(cPropertySets, rgPropertySets)) return DB_E_ERRORSOCCURRED;
    if (kind == TableKind::PrivateCopy) {
        m_properties.SetBool(DBPROPSET_ROWSET, DBPROP_OTHERINSERT, false);
        m_properties.SetBool(DBPROPSET_ROWSET, DBPROP_OTHERUPDATEDELETE, false);
    }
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

InterfaceTable<Rowset> Rowset::Interfaces() {
    // clang-format off
    static const InterfaceEntry<Rowset> kInterfaces[] = {
        {&IID_IUnknown,          As<Rowset, IRowset, IRowsetScroll>, nullptr,                          true},
        {&IID_IRowset,           As<Rowset, IRowset, IRowsetScroll>, nullptr,                          true},
        {&IID_IAccessor,         As<Rowset, IAccessor>,              nullptr,                          false},
        {&IID_IColumnsInfo,      As<Rowset, IColumnsInfo>,           nullptr,                          false},
        {&IID_IRowsetInfo,       As<Rowset, IRowsetInfo>,            nullptr,                          false},
        {&IID_IConvertType,      As<Rowset, IConvertType>,           nullptr,                          false},
        {&IID_ISupportErrorInfo, As<Rowset, ISupportErrorInfo>,      nullptr,                          false},
        {&IID_IRowsetLocate,     As<Rowset, IRowsetLocate>,          Asked<DBPROP_IRowsetLocate>,      true},
        {&IID_IRowsetScroll,     As<Rowset, IRowsetScroll>,          Asked<DBPROP_IRowsetScroll>,      true},
        {&IID_IRowsetChange,     As<Rowset, IRowsetChange>,          Asked<DBPROP_IRowsetChange>,      true},
        {&IID_IRowsetUpdate,     As<Rowset, IRowsetUpdate>,          Asked<DBPROP_IRowsetUpdate>,      true},
        {&IID_IRowsetFind,       As<Rowset, IRowsetFind>,            Asked<DBPROP_IRowsetFind>,        true},
        {&IID_IRowsetIdentity,   As<Rowset, IRowsetIdentity>,        Asked<DBPROP_IRowsetIdentity>,    false},
    };
    // clang-format on
    return TableOf(kInterfaces);
}

HRESULT Rowset::Columns(ColumnsView& view) {
    view.schema = &m_schema;
    view.bookmarks = Has(DBPROP_BOOKMARKS);
    view.writable = Has(DBPROP_IRowsetChange);
    return S_OK;
}

HRESULT Rowset::IsSameRow(HROW hThisRow, HROW hThatRow) {
    MethodEntry entry = Enter();
    RowSlot* a = m_rows.Find(hThisRow);
    RowSlot* b = m_rows.Find(hThatRow);
    if (!a || !b) return DB_E_BADROWHANDLE;
    if (a->deleted || b->deleted) return DB_E_DELETEDROW;
    if (a == b) return S_OK;
    if (a->pending == DBPENDINGSTATUS_NEW || b->pending == DBPENDINGSTATUS_NEW) return S_FALSE;
    return a->rowid == b->rowid ? S_OK : S_FALSE;
}

}  // namespace orvsql
