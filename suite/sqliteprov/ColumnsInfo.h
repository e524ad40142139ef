// What every rowset tells of its columns: IColumnsInfo's descriptions and name lookup,
// and IConvertType's answer, over the columns' schema.
#pragma once

#include <windows.h>
#include <oledb.h>

#include "TableSchema.h"
#include "ValueTransfer.h"

namespace orvsql {

// GetColumnInfo; with bookmarks the bookmark column comes first as ordinal 0.
HRESULT DescribeColumns(const TableSchema& schema, bool bookmarks, bool writable, DBORDINAL* pcColumns,
                        DBCOLUMNINFO** prgInfo, OLECHAR** ppStringsBuffer);
// MapColumnIDs: names match without regard to case.
HRESULT MapColumnNames(const TableSchema& schema, bool bookmarks, DBORDINAL cColumnIDs, const DBID rgColumnIDs[],
                       DBORDINAL rgColumns[]);
// IConvertType::CanConvert for a rowset's columns.
HRESULT CanConvertColumn(Converter& converter, DBTYPE wFromType, DBTYPE wToType, DBCONVERTFLAGS dwConvertFlags);

}  // namespace orvsql
