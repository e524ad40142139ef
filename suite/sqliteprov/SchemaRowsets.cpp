#include "SchemaRowsets.h"

#include <oledberr.h>
#include <oleauto.h>

#include "ColumnTypes.h"
#include "ComSupport.h"
#include "ResultCopy.h"
#include "Rowset.h"
#include "Session.h"

namespace orvsql {

namespace {

struct SchemaRowset {
    const GUID* guid;
    ULONG restrictions;   // how many the rowset takes, in OLE DB's order
    ULONG supported;      // bit n set: restriction n is honoured
    const char* columns;  // the rowset's columns with their declared types
    const char* query;    // ?1 ... ?n are the restrictions, NULL when not given
};

// The rowsets, their OLE DB columns and the catalog queries that fill them. The
// provider's functions orvane_dbtype, orvane_length and orvane_column_flags give a
// declared type's OLE DB type, its character length and a column's flags, and
// orvane_known_type(i) the provider's i-th known declared type.
const SchemaRowset kSchemaRowsets[] = {
    {&DBSCHEMA_TABLES, 4, 0x4 | 0x8,
     "TABLE_CATALOG TEXT, TABLE_SCHEMA TEXT, TABLE_NAME TEXT, TABLE_TYPE TEXT, TABLE_GUID TEXT, DESCRIPTION TEXT, "
     "TABLE_PROPID INTEGER, DATE_CREATED DATE, DATE_MODIFIED DATE",
     "SELECT NULL, NULL, name, kind, NULL, NULL, NULL, NULL, NULL FROM (SELECT name, CASE WHEN type = 'view' THEN "
     "'VIEW' WHEN name LIKE 'sqlite\\_%' ESCAPE '\\' THEN 'SYSTEM TABLE' ELSE 'TABLE' END AS kind FROM sqlite_schema "
     "WHERE type IN ('table', 'view')) WHERE (?3 IS NULL OR name = ?3) AND (?4 IS NULL OR kind = ?4) "
     "ORDER BY kind, name"},
    {&DBSCHEMA_COLUMNS, 4, 0x4 | 0x8,
     "TABLE_CATALOG TEXT, TABLE_SCHEMA TEXT, TABLE_NAME TEXT, COLUMN_NAME TEXT, COLUMN_GUID TEXT, COLUMN_PROPID "
     "INTEGER, "
     "ORDINAL_POSITION INTEGER, COLUMN_HASDEFAULT BOOLEAN, COLUMN_DEFAULT TEXT, COLUMN_FLAGS INTEGER, "
     "IS_NULLABLE BOOLEAN, DATA_TYPE INTEGER, TYPE_GUID TEXT, CHARACTER_MAXIMUM_LENGTH INTEGER, "
     "CHARACTER_OCTET_LENGTH INTEGER, NUMERIC_PRECISION INTEGER, NUMERIC_SCALE INTEGER, DATETIME_PRECISION INTEGER, "
     "CHARACTER_SET_CATALOG TEXT, CHARACTER_SET_SCHEMA TEXT, CHARACTER_SET_NAME TEXT, COLLATION_CATALOG TEXT, "
     "COLLATION_SCHEMA TEXT, COLLATION_NAME TEXT, DOMAIN_CATALOG TEXT, DOMAIN_SCHEMA TEXT, DOMAIN_NAME TEXT, "
     "DESCRIPTION TEXT",
     "SELECT NULL, NULL, m.name, p.name, NULL, NULL, p.cid + 1, p.dflt_value IS NOT NULL, p.dflt_value, "
     "orvane_column_flags(p.type, p.\"notnull\"), NOT p.\"notnull\", orvane_dbtype(p.type), NULL, "
     "orvane_length(p.type), orvane_length(p.type) * 2, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, "
     "NULL, NULL, NULL FROM sqlite_schema m JOIN pragma_table_info(m.name) p WHERE m.type IN ('table', 'view') "
     "AND (?3 IS NULL OR m.name = ?3) AND (?4 IS NULL OR p.name = ?4) ORDER BY m.name, p.cid"},
    {&DBSCHEMA_INDEXES, 5, 0x4 | 0x10,
     "TABLE_CATALOG TEXT, TABLE_SCHEMA TEXT, TABLE_NAME TEXT, INDEX_CATALOG TEXT, INDEX_SCHEMA TEXT, INDEX_NAME TEXT, "
     "PRIMARY_KEY BOOLEAN, \"UNIQUE\" BOOLEAN, \"CLUSTERED\" BOOLEAN, TYPE INTEGER, FILL_FACTOR INTEGER, "
     "INITIAL_SIZE INTEGER, NULLS INTEGER, SORT_BOOKMARKS BOOLEAN, AUTO_UPDATE BOOLEAN, NULL_COLLATION INTEGER, "
     "ORDINAL_POSITION INTEGER, COLUMN_NAME TEXT, COLUMN_GUID TEXT, COLUMN_PROPID INTEGER, COLLATION INTEGER, "
     "CARDINALITY BIGINT, PAGES INTEGER, FILTER_CONDITION TEXT, INTEGRATED BOOLEAN",
     "SELECT NULL, NULL, m.name, NULL, NULL, l.name, l.origin = 'pk', l.\"unique\", 0, 1, NULL, NULL, NULL, 0, 1, "
     "NULL, x.seqno + 1, x.name, NULL, NULL, CASE WHEN x.\"desc\" THEN 2 ELSE 1 END, NULL, NULL, NULL, 1 "
     "FROM sqlite_schema m JOIN pragma_index_list(m.name) l JOIN pragma_index_xinfo(l.name) x "
     "WHERE m.type = 'table' AND x.key AND (?3 IS NULL OR l.name = ?3) AND (?5 IS NULL OR m.name = ?5) "
     "ORDER BY m.name, l.name, x.seqno"},
    {&DBSCHEMA_PRIMARY_KEYS, 3, 0x4,
     "TABLE_CATALOG TEXT, TABLE_SCHEMA TEXT, TABLE_NAME TEXT, COLUMN_NAME TEXT, COLUMN_GUID TEXT, COLUMN_PROPID "
     "INTEGER, "
     "ORDINAL INTEGER, PK_NAME TEXT",
     "SELECT NULL, NULL, m.name, p.name, NULL, NULL, p.pk, NULL FROM sqlite_schema m JOIN pragma_table_info(m.name) p "
     "WHERE m.type = 'table' AND p.pk > 0 AND (?3 IS NULL OR m.name = ?3) ORDER BY m.name, p.pk"},
    {&DBSCHEMA_PROVIDER_TYPES, 2, 0x1,
     "TYPE_NAME TEXT, DATA_TYPE INTEGER, COLUMN_SIZE BIGINT, LITERAL_PREFIX TEXT, LITERAL_SUFFIX TEXT, "
     "CREATE_PARAMS TEXT, IS_NULLABLE BOOLEAN, CASE_SENSITIVE BOOLEAN, SEARCHABLE INTEGER, UNSIGNED_ATTRIBUTE BOOLEAN, "
     "FIXED_PREC_SCALE BOOLEAN, AUTO_UNIQUE_VALUE BOOLEAN, LOCAL_TYPE_NAME TEXT, MINIMUM_SCALE INTEGER, "
     "MAXIMUM_SCALE INTEGER, GUID TEXT, TYPELIB TEXT, VERSION TEXT, IS_LONG BOOLEAN, BEST_MATCH BOOLEAN, "
     "IS_FIXEDLENGTH BOOLEAN",
     "WITH RECURSIVE k(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM k WHERE orvane_known_type(i + 1) IS NOT NULL), "
     "t(name, type) AS (SELECT orvane_known_type(i), orvane_dbtype(orvane_known_type(i)) FROM k) "
     "SELECT name, type, orvane_length(name), CASE WHEN type = 130 THEN '''' END, CASE WHEN type = 130 THEN '''' END, "
     "CASE WHEN type = 130 THEN 'max length' END, 1, type = 130, 4, NULL, 0, 0, name, NULL, NULL, NULL, NULL, NULL, "
     "0, 1, orvane_length(name) IS NULL FROM t WHERE ?1 IS NULL OR type = ?1"},
};

const SchemaRowset* FindSchema(REFGUID guid) {
    for (const SchemaRowset& s : kSchemaRowsets)
        if (IsEqualGUID(*s.guid, guid)) return &s;
    return nullptr;
}

const char* DeclaredArgument(sqlite3_value* v) {
    const unsigned char* text = sqlite3_value_text(v);
    return text ? reinterpret_cast<const char*>(text) : "";
}

void DbTypeFunction(sqlite3_context* context, int, sqlite3_value** argv) {
    sqlite3_result_int(context, ColumnTypeFromDeclared(DeclaredArgument(argv[0])).type);
}

// A text's character length; NULL for fixed-size types and unbounded texts.
void LengthFunction(sqlite3_context* context, int, sqlite3_value** argv) {
    ColumnType type = ColumnTypeFromDeclared(DeclaredArgument(argv[0]));
    if (FixedSizeOf(type.type) || type.size == ~static_cast<DBLENGTH>(0)) sqlite3_result_null(context);
    else sqlite3_result_int64(context, static_cast<sqlite3_int64>(type.size));
}

void ColumnFlagsFunction(sqlite3_context* context, int, sqlite3_value** argv) {
    ColumnType type = ColumnTypeFromDeclared(DeclaredArgument(argv[0]));
    int flags = DBCOLUMNFLAGS_WRITE | (FixedSizeOf(type.type) ? DBCOLUMNFLAGS_ISFIXEDLENGTH : 0) |
                (sqlite3_value_int(argv[1]) ? 0 : DBCOLUMNFLAGS_ISNULLABLE | DBCOLUMNFLAGS_MAYBENULL);
    sqlite3_result_int(context, flags);
}

void KnownTypeFunction(sqlite3_context* context, int, sqlite3_value** argv) {
    const char* name = KnownDeclaredType(static_cast<size_t>(sqlite3_value_int(argv[0])));
    if (name) sqlite3_result_text(context, name, -1, SQLITE_STATIC);
    else sqlite3_result_null(context);
}

void RegisterFunctions(sqlite3* db) {
    const struct {
        const char* name;
        int args;
        void (*function)(sqlite3_context*, int, sqlite3_value**);
    } functions[] = {
        {"orvane_dbtype", 1, DbTypeFunction},
        {"orvane_length", 1, LengthFunction},
        {"orvane_column_flags", 2, ColumnFlagsFunction},
        {"orvane_known_type", 1, KnownTypeFunction},
    };
    for (const auto& f : functions)
        sqlite3_create_function_v2(db, f.name, f.args, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, f.function, nullptr,
                                   nullptr, nullptr);
}

// Binds restriction i; DB_E_NOTSUPPORTED for one the rowset does not honour.
HRESULT BindRestriction(sqlite3_stmt* stmt, const SchemaRowset& schema, ULONG i, const VARIANT& value) {
    if (value.vt == VT_EMPTY || value.vt == VT_NULL) return S_OK;
    if (!(schema.supported & (1u << i))) return DB_E_NOTSUPPORTED;
    if (value.vt == VT_BSTR) {
        const wchar_t* text = value.bstrVal ? value.bstrVal : L"";
        sqlite3_bind_text16(stmt, static_cast<int>(i + 1), text, -1, SQLITE_TRANSIENT);
        return S_OK;
    }
    VARIANT number;
    VariantInit(&number);
    if (FAILED(VariantChangeType(&number, const_cast<VARIANT*>(&value), 0, VT_I4))) return E_INVALIDARG;
    sqlite3_bind_int(stmt, static_cast<int>(i + 1), number.lVal);
    return S_OK;
}

}  // namespace

HRESULT ListSchemaRowsets(ULONG* pcSchemas, GUID** prgSchemas, ULONG** prgRestrictionSupport) {
    if (pcSchemas) *pcSchemas = 0;
    if (prgSchemas) *prgSchemas = nullptr;
    if (prgRestrictionSupport) *prgRestrictionSupport = nullptr;
    if (!pcSchemas || !prgSchemas) return E_INVALIDARG;
    const size_t count = sizeof(kSchemaRowsets) / sizeof(kSchemaRowsets[0]);
    TaskArray<GUID> guids(count);
    TaskArray<ULONG> support(prgRestrictionSupport ? count : 0);
    if (guids.Failed() || support.Failed()) return E_OUTOFMEMORY;
    for (size_t i = 0; i < count; ++i) {
        guids[i] = *kSchemaRowsets[i].guid;
        if (prgRestrictionSupport) support[i] = kSchemaRowsets[i].supported;
    }
    *pcSchemas = static_cast<ULONG>(count);
    *prgSchemas = guids.Detach();
    if (prgRestrictionSupport) *prgRestrictionSupport = support.Detach();
    return S_OK;
}

HRESULT OpenSchemaRowset(Session* session, REFGUID rguidSchema, ULONG cRestrictions, const VARIANT rgRestrictions[],
                         REFIID riid, ULONG cPropertySets, DBPROPSET rgPropertySets[], IUnknown** ppRowset) {
    if (ppRowset) *ppRowset = nullptr;
    if (!ppRowset || (cRestrictions && !rgRestrictions) || (cPropertySets && !rgPropertySets)) return E_INVALIDARG;
    const SchemaRowset* schema = FindSchema(rguidSchema);
    if (!schema || cRestrictions > schema->restrictions) return E_INVALIDARG;
    // The session's GetRowset holds the connection's lock.
    Connection& connection = *session->Database();
    RegisterFunctions(connection.Db());
    Statement query;
    int rc = query.Prepare(connection.Db(), schema->query);
    if (rc != SQLITE_OK) return HResultFromSqlite(rc, connection.Db());
    for (ULONG i = 0; i < cRestrictions; ++i) {
        HRESULT hr = BindRestriction(query.Get(), *schema, i, rgRestrictions[i]);
        if (FAILED(hr)) return hr;
    }
    ConnectionPtr copy;
    HRESULT hr = CopyResult(connection.Db(), query.Get(), copy, schema->columns);
    if (FAILED(hr)) return hr;
    return OpenTableRowset({session->Identity(), nullptr}, copy, TableKind::PrivateCopy, kResultTable, cPropertySets,
                           rgPropertySets, riid, ppRowset);
}

}  // namespace orvsql
