// The columns of one table as the rowset reports them, and the quoted names that
// the rowset's SQL is built from.
#pragma once

#include <windows.h>
#include <oledb.h>

#include <string>
#include <vector>

#include "Database.h"

namespace orvsql {

struct ColumnSchema {
    std::wstring name;
    std::string quotedName;
    DBTYPE type;
    DBLENGTH size;
    bool notNull;
};

struct TableSchema {
    std::wstring name;
    std::string quotedName;
    std::vector<ColumnSchema> columns;  // ordinal N is columns[N - 1]
};

// A table of the file or a temporary one. DB_E_NOTABLE when no table of that name exists (views and tables without a
// rowid included, since a rowset over them cannot keep its place).
HRESULT LoadTableSchema(sqlite3* db, const std::wstring& name, TableSchema& schema);

}  // namespace orvsql
