// The columns of a statement's result: their names, and their types from the declared
// type of the column they come from or, for an expression, from the class of its value
// in the first row.
#pragma once

#include <sqlite3.h>

#include <string>

#include "TableSchema.h"

namespace orvsql {

// The declared type of result column i, or the type name of its value's class in the
// row the statement stands on ("" when there is none, or it is NULL).
std::string ResultColumnType(sqlite3_stmt* stmt, int i);

// The result's columns as a rowset reports them; the statement stands on its first row
// or has none.
TableSchema ResultSchema(sqlite3_stmt* stmt);

}  // namespace orvsql
