// A stored number (SQLite's INTEGER or REAL) read as any of the OLE DB number types,
// done by the provider itself: the statuses are the ones the OLE DB conversion rules
// name (a negative value into an unsigned type is a sign mismatch, a value beyond the
// type's range an overflow), and no conversion library is needed for them.
#pragma once

#include <windows.h>
#include <oledb.h>
#include <sqlite3.h>

namespace orvsql {

// Whether the type is one of the number types below.
bool IsNumberType(DBTYPE type);

// Writes the number as the type into out (at least 8 bytes) and its size into bytes;
// the result is the binding's status. A REAL rounds to the nearest integer, halves to
// the even one, as the platform's conversions do.
DBSTATUS IntegerAs(sqlite3_int64 value, DBTYPE type, void* out, DBLENGTH& bytes);
DBSTATUS RealAs(double value, DBTYPE type, void* out, DBLENGTH& bytes);

}  // namespace orvsql
