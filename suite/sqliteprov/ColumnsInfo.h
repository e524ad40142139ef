// What every rowset and command tells of its columns: IColumnsInfo's descriptions and
// name lookup over the columns' schema, and IConvertType's answer.
#pragma once

#include <windows.h>
#include <oledb.h>

#include "TableSchema.h"

namespace orvsql {

// The columns an object reports: its own schema, or one worked out for the call (a
// prepared command's result).
struct ColumnsView {
    const TableSchema* schema = nullptr;
    bool bookmarks = false;  // ordinal 0 is the bookmark
    bool writable = false;
    TableSchema worked;
};

// GetColumnInfo; with bookmarks the bookmark column comes first as ordinal 0.
HRESULT DescribeColumns(const TableSchema& schema, bool bookmarks, bool writable, DBORDINAL* pcColumns,
                        DBCOLUMNINFO** prgInfo, OLECHAR** ppStringsBuffer);
// MapColumnIDs: names match without regard to case.
HRESULT MapColumnNames(const TableSchema& schema, bool bookmarks, DBORDINAL cColumnIDs, const DBID rgColumnIDs[],
                       DBORDINAL rgColumns[]);
// IConvertType::CanConvert; only a command (takesParameters) is asked of parameters.
HRESULT CanConvertBinding(bool takesParameters, DBTYPE wFromType, DBTYPE wToType, DBCONVERTFLAGS dwConvertFlags);

}  // namespace orvsql
