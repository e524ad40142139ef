// The accessors that a rowset hands out: their bindings, checked once when made,
// and the insert and update statements built for their columns.
#pragma once

#include <windows.h>
#include <oledb.h>

#include <memory>
#include <vector>

#include "Database.h"
#include "TableSchema.h"

namespace orvsql {

struct Accessor {
    ULONG refs = 1;
    DBACCESSORFLAGS flags = 0;
    DBLENGTH rowSize = 0;
    std::vector<DBBINDING> bindings;
    Statement insert;  // prepared on first use
    Statement update;
};

// What an object's accessors bind: a rowset's columns (with its bookmark when it has
// one), or, without columns, a command's input parameters.
struct AccessorTarget {
    const TableSchema* columns;
    bool bookmarks;
};

class AccessorSet {
public:
    // CreateAccessor's checks and statuses: a rowset's row accessors against its columns
    // (ordinal 0 is the bookmark when the rowset has one), or, without a schema, a
    // command's accessors of input parameters.
    HRESULT Create(DBACCESSORFLAGS flags, DBCOUNTITEM cBindings, const DBBINDING rgBindings[], DBLENGTH cbRowSize,
                   const TableSchema* schema, bool bookmarks, HACCESSOR* phAccessor, DBBINDSTATUS rgStatus[]);
    Accessor* Find(HACCESSOR handle) const;
    HRESULT AddRef(HACCESSOR handle, DBREFCOUNT* pcRefCount);
    HRESULT Release(HACCESSOR handle, DBREFCOUNT* pcRefCount);
    HRESULT GetBindings(HACCESSOR handle, DBACCESSORFLAGS* pdwFlags, DBCOUNTITEM* pcBindings,
                        DBBINDING** prgBindings) const;

private:
    std::vector<std::unique_ptr<Accessor>> m_accessors;
};

}  // namespace orvsql
