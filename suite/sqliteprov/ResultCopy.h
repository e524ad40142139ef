// A command's result copied whole into a private in-memory database, for the rowsets
// that scroll or keep bookmarks, and for statements that change the file: the copy
// lives on its own connection, so no transaction of the session can take it away.
#pragma once

#include <sqlite3.h>

#include "Database.h"

namespace orvsql {

// The name of the copy's one table.
extern const wchar_t kResultTable[];

// Steps the statement, which stands before its first row, to its end and copies every
// row. db is the statement's connection, for its errors. columns, when given, are the
// copy's column definitions ("NAME TYPE, ..."), one for each of the result's columns;
// otherwise the result's own names and types.
HRESULT CopyResult(sqlite3* db, sqlite3_stmt* query, ConnectionPtr& copy, const char* columns = nullptr);

}  // namespace orvsql
