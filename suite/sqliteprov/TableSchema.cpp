/*
 * Resolves a table name to its stored spelling and describes its columns without reading a row.
 * The name is looked up in the catalog first, then a SELECT on the quoted name is prepared but
 * never stepped, and its result columns supply names and declared types.
 */
#include "TableSchema.h"

#include <oledberr.h>

#include "ColumnTypes.h"

namespace orvsql {

namespace {

// The table's own spelling of its name; the consumer's may differ in case.
HRESULT FindTable(sqlite3* db, const std::wstring& name, std::wstring& storedName) {
    Statement find;
    // Temporary tables shadow those of the file, as they do in SQL.
    int rc = find.Prepare(db,
                          "SELECT name FROM sqlite_temp_schema WHERE type = 'table' AND name = ?1 COLLATE NOCASE "
                          "UNION ALL SELECT name FROM sqlite_schema WHERE type = 'table' AND name = ?1 COLLATE NOCASE");
    if (rc != SQLITE_OK) return HResultFromSqlite(rc, db);
    std::string utf8 = ToUtf8(name.c_str(), static_cast<int>(name.size()));
    sqlite3_bind_text(find.Get(), 1, utf8.c_str(), static_cast<int>(utf8.size()), SQLITE_TRANSIENT);
    rc = sqlite3_step(find.Get());
    // No row means no such table; views are not matched, since the query asks for type 'table'.
    if (rc == SQLITE_DONE) return DB_E_NOTABLE;
    if (rc != SQLITE_ROW) return HResultFromSqlite(rc, db);
    storedName = FromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(find.Get(), 0)));
    return S_OK;
}

}  // namespace

HRESULT LoadTableSchema(sqlite3* db, const std::wstring& name, TableSchema& schema) {
    // An embedded terminator would cut the name short wherever it is passed on as a C string.
    if (name.empty() || name.find(L'\0') != std::wstring::npos) return DB_E_NOTABLE;
    std::wstring stored;
    HRESULT hr = FindTable(db, name, stored);
    if (FAILED(hr)) return hr;
    schema.name = stored;
    schema.quotedName = QuoteIdentifier(stored);

    Statement select;
    // Selecting the rowid fails for a table without one.
    int rc = select.Prepare(db, "SELECT rowid, * FROM " + schema.quotedName);
    if (rc != SQLITE_OK) return DB_E_NOTABLE;
    std::string tableUtf8 = ToUtf8(stored.c_str());
    int count = sqlite3_column_count(select.Get());
    schema.columns.clear();
    // Starts at 1 because column 0 is the rowid added in front; a table of three columns gives
    // count 4 and indexes 1 to 3.
    for (int i = 1; i < count; ++i) {
        const char* columnName = sqlite3_column_name(select.Get(), i);
        ColumnType type = ColumnTypeFromDeclared(sqlite3_column_decltype(select.Get(), i));
        // Stays 0 if the lookup fails, so the column then counts as nullable.
        int notNull = 0;
        sqlite3_table_column_metadata(db, nullptr, tableUtf8.c_str(), columnName, nullptr, nullptr, &notNull, nullptr,
                                      nullptr);
        std::wstring wide = FromUtf8(columnName);
        schema.columns.push_back({wide, QuoteIdentifier(wide), type.type, type.size, notNull != 0});
    }
    return S_OK;
}

}  // namespace orvsql
