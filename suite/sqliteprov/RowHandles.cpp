/*
 * Hands out row handles backed by reusable slots, with a reference count in each slot and an index
 * from rowid to slot. Acquire gives an indexed row its existing handle or takes a slot; AcquireNew
 * makes one for a row without a rowid, and Stored indexes it later. Release passes to Recycle,
 * which frees a slot only when it has no references and no pending change.
 */
#include "RowHandles.h"

namespace orvsql {

namespace {

HROW HandleOf(size_t index) { return static_cast<HROW>(index + 1); }

}  // namespace

size_t RowHandles::TakeSlot() {
    size_t index;
    if (!m_free.empty()) {
        index = m_free.back();
        m_free.pop_back();
    } else {
        index = m_slots.size();
        m_slots.emplace_back();
    }
    RowSlot& s = m_slots[index];
    s.inUse = true;
    s.rowid = 0;
    s.refs = 1;
    s.pending = DBPENDINGSTATUS_UNCHANGED;
    s.deleted = false;
    s.changes.clear();
    return index;
}

// An index entry alone is not enough: its slot may be marked deleted or still be pending as new.
bool RowHandles::StandsFor(size_t index, sqlite3_int64 rowid) const {
    const RowSlot& s = m_slots[index];
    return s.inUse && !s.deleted && s.pending != DBPENDINGSTATUS_NEW && s.rowid == rowid;
}

void RowHandles::Index(sqlite3_int64 rowid, size_t index) {
    auto found = m_byRowid.find(rowid);
    if (found != m_byRowid.end()) {
        found->second = index;
        return;
    }
    if (m_spareEntries.empty()) {
        m_byRowid.emplace(rowid, index);
        return;
    }
    // Reuses a map node kept by Recycle, which spares an allocation. The key is known to be absent
    // here, so the insert succeeds.
    RowidIndex::node_type entry = std::move(m_spareEntries.back());
    m_spareEntries.pop_back();
    entry.key() = rowid;
    entry.mapped() = index;
    m_byRowid.insert(std::move(entry));
}

HROW RowHandles::Acquire(sqlite3_int64 rowid) {
    auto found = m_byRowid.find(rowid);
    if (found != m_byRowid.end() && StandsFor(found->second, rowid)) {
        ++m_slots[found->second].refs;
        return HandleOf(found->second);
    }
    size_t index = TakeSlot();
    m_slots[index].rowid = rowid;
    Index(rowid, index);
    return HandleOf(index);
}

void RowHandles::Stored(HROW row, sqlite3_int64 rowid) {
    RowSlot* s = Find(row);
    if (!s) return;
    s->rowid = rowid;
    Index(rowid, row - 1);
}

HROW RowHandles::AcquireNew(size_t columns) {
    size_t index = TakeSlot();
    m_slots[index].pending = DBPENDINGSTATUS_NEW;
    m_slots[index].changes.assign(columns, StoredCell());
    return HandleOf(index);
}

RowSlot* RowHandles::Find(HROW row) {
    if (row == DB_NULL_HROW || row > m_slots.size()) return nullptr;
    RowSlot& s = m_slots[row - 1];
    return s.inUse ? &s : nullptr;
}

bool RowHandles::AddRef(HROW row, ULONG* refs) {
    RowSlot* s = Find(row);
    if (!s) return false;
    ++s->refs;
    if (refs) *refs = s->refs;
    return true;
}

bool RowHandles::Release(HROW row, ULONG* refs) {
    RowSlot* s = Find(row);
    if (!s || s->refs == 0) return false;
    --s->refs;
    if (refs) *refs = s->refs;
    Recycle(row);
    return true;
}

void RowHandles::Recycle(HROW row) {
    RowSlot* s = Find(row);
    if (!s || s->refs != 0) return;
    bool pending = s->pending == DBPENDINGSTATUS_NEW || s->pending == DBPENDINGSTATUS_CHANGED ||
                   s->pending == DBPENDINGSTATUS_DELETED;
    // Even without references the slot keeps its handle while a change is pending; only a later
    // Recycle can free it.
    if (pending) return;
    auto found = m_byRowid.find(s->rowid);
    // Another slot may have taken over this rowid's entry, so it is removed only if it still
    // points here.
    if (found != m_byRowid.end() && found->second == row - 1) m_spareEntries.push_back(m_byRowid.extract(found));
    s->inUse = false;
    s->changes.clear();
    m_free.push_back(row - 1);
}

// Rows without references are listed too, in slot order. Unchanged rows are left out even if the
// mask names them.
std::vector<HROW> RowHandles::Pending(DBPENDINGSTATUS mask) const {
    std::vector<HROW> rows;
    for (size_t i = 0; i < m_slots.size(); ++i)
        if (m_slots[i].inUse && (m_slots[i].pending & mask) && m_slots[i].pending != DBPENDINGSTATUS_UNCHANGED)
            rows.push_back(HandleOf(i));
    return rows;
}

}  // namespace orvsql
