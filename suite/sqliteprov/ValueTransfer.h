// Moving one column value between SQLite and a consumer's row buffer under the OLE DB
// binding contract: value, length and status parts, truncation, nulls, conversion.
#pragma once

#include <windows.h>
#include <oledb.h>
#include <msdadc.h>
#include <sqlite3.h>

#include <string>

#include "ComSupport.h"

namespace orvsql {

// A value as SQLite holds it, seen in place. Text is UTF-16, its length in bytes
// without a terminator.
struct Cell {
    int kind = SQLITE_NULL;
    sqlite3_int64 integer = 0;
    double real = 0.0;
    const void* data = nullptr;
    DBLENGTH bytes = 0;
};

Cell CellFromColumn(sqlite3_stmt* stmt, int index);
int BindCell(sqlite3_stmt* stmt, int index, const Cell& cell);  // no copy: the cell must outlive the step

// An owned value: a pending change, or the result of converting a consumer's value.
struct StoredCell {
    bool present = false;
    int kind = SQLITE_NULL;
    sqlite3_int64 integer = 0;
    double real = 0.0;
    std::wstring text;
    std::string blob;

    void Assign(const Cell& cell);
    Cell View() const;
};

// Fills the binding's parts from the cell; the result is the binding's status.
// The column type says how a stored value is meant (a REAL in a DATE column is a date).
DBSTATUS ReadCell(const Cell& cell, DBTYPE columnType, const DBBINDING& binding, BYTE* pData, IDataConvert* convert);

// The value the consumer gives for a column. DBSTATUS_S_OK or DBSTATUS_S_ISNULL with
// the cell set (pointing into the consumer's buffer or into scratch), DBSTATUS_S_DEFAULT
// or DBSTATUS_S_IGNORE to leave the column out, or an error status.
DBSTATUS TakeCell(const DBBINDING& binding, const BYTE* pData, DBTYPE columnType, IDataConvert* convert,
                  StoredCell& scratch, Cell& cell);

// The platform's conversion library, made on first use and kept.
class Converter {
public:
    IDataConvert* Get();

private:
    ComPtr<IDataConvert> m_convert;
    bool m_tried = false;
};

// Whether a binding of this type is one the transfer above serves.
bool IsBindableType(DBTYPE type);

}  // namespace orvsql
