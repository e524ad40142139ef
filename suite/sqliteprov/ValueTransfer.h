// Moving one column value between SQLite and a consumer's row buffer under the OLE DB
// binding contract: value, length and status parts, truncation, nulls, conversion.
#pragma once

#include <windows.h>
#include <oledb.h>
#include <msdadc.h>
#include <sqlite3.h>

#include <string>
#include <vector>

#include "ErrorsResult.h"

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
// Numbers into number types, texts into text and BLOBs into bytes are read without the
// platform's conversion library; every other pair goes through it.
DBSTATUS ReadCell(const Cell& cell, DBTYPE columnType, const DBBINDING& binding, BYTE* pData);

// A GetData-style call over every binding of an accessor, the one way every kind of
// rowset reads: cellOf(binding, columnType) gives the bound column's value and sets its
// type. Each binding's status goes to its status part.
template <class CellOf>
HRESULT ReadBindings(const std::vector<DBBINDING>& bindings, BYTE* pData, CellOf cellOf) {
    size_t failed = 0;
    for (const DBBINDING& b : bindings) {
        DBTYPE columnType = DBTYPE_EMPTY;
        const Cell cell = cellOf(b, columnType);
        const DBSTATUS status = ReadCell(cell, columnType, b, pData);
        if (b.dwPart & DBPART_STATUS) memcpy(pData + b.obStatus, &status, sizeof(status));
        if (status != DBSTATUS_S_OK && status != DBSTATUS_S_ISNULL && status != DBSTATUS_S_TRUNCATED) ++failed;
    }
    return ErrorsResult(failed, bindings.size());
}

// The value the consumer gives for a column. DBSTATUS_S_OK or DBSTATUS_S_ISNULL with
// the cell set (pointing into the consumer's buffer or into scratch), DBSTATUS_S_DEFAULT
// or DBSTATUS_S_IGNORE to leave the column out, or an error status. A NaN is refused
// (DBSTATUS_E_CANTCONVERTVALUE): SQLite would store it as NULL.
DBSTATUS TakeCell(const DBBINDING& binding, const BYTE* pData, DBTYPE columnType, StoredCell& scratch, Cell& cell);

// Whether a binding of this type is one the transfer above serves.
bool IsBindableType(DBTYPE type);

}  // namespace orvsql
