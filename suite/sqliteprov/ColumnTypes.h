// The OLE DB type that a column reports, from the type its table declares.
#pragma once

#include <windows.h>
#include <oledb.h>

namespace orvsql {

struct ColumnType {
    DBTYPE type;
    DBLENGTH size;  // bytes of a fixed type, characters of a sized text, ~0 when unbounded
};

// "INTEGER" -> DBTYPE_I4, "VARCHAR(50)" -> DBTYPE_WSTR of 50 characters, and so on;
// a type the table does not know goes by SQLite's own affinity rules.
ColumnType ColumnTypeFromDeclared(const char* declared);

// The first word of the i-th declared type the provider knows ("INTEGER", "VARCHAR",
// ...), in the order of its table; null past the last.
const char* KnownDeclaredType(size_t i);

// Fixed width of a value of the type in a row buffer; 0 for variable-length types.
DBLENGTH FixedSizeOf(DBTYPE type);

}  // namespace orvsql
