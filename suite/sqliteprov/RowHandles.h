// The row handles of a rowset: a slot per handed-out row, reused once released, so
// that fetching allocates nothing in the steady state, and an index from rowid to
// slot, so that acquiring and releasing take the same time however many rows are
// held. A row with pending changes keeps its slot until the changes are sent or undone.
#pragma once

#include <windows.h>
#include <oledb.h>
#include <sqlite3.h>

#include <unordered_map>
#include <vector>

#include "ValueTransfer.h"

namespace orvsql {

struct RowSlot {
    bool inUse = false;
    sqlite3_int64 rowid = 0;
    ULONG refs = 0;
    DBPENDINGSTATUS pending = DBPENDINGSTATUS_UNCHANGED;
    bool deleted = false;             // gone from the table through this rowset
    std::vector<StoredCell> changes;  // per column, pending values of a deferred change
};

class RowHandles {
public:
    // The handle of a stored row, the same one while it is held.
    HROW Acquire(sqlite3_int64 rowid);
    // A handle for a row inserted but not yet sent.
    HROW AcquireNew(size_t columns);
    // A new row once the file holds it: it now stands for that stored row.
    void Stored(HROW row, sqlite3_int64 rowid);
    RowSlot* Find(HROW row);
    bool AddRef(HROW row, ULONG* refs);
    bool Release(HROW row, ULONG* refs);
    // Lets go of a row that has nothing pending and no references.
    void Recycle(HROW row);
    // Handles of rows whose pending status matches the mask.
    std::vector<HROW> Pending(DBPENDINGSTATUS mask) const;

private:
    size_t TakeSlot();
    bool StandsFor(size_t index, sqlite3_int64 rowid) const;

    std::vector<RowSlot> m_slots;
    std::vector<size_t> m_free;
    // Slot of each held stored row; an entry whose slot no longer stands for the row is stale.
    using RowidIndex = std::unordered_map<sqlite3_int64, size_t>;
    RowidIndex m_byRowid;
    // Entries taken out of the index, kept for reuse, so that the steady state allocates nothing.
    std::vector<RowidIndex::node_type> m_spareEntries;
    void Index(sqlite3_int64 rowid, size_t index);
};

}  // namespace orvsql
