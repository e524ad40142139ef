// Changing rows: at once, or held as pending changes until Update sends them.
#include "Rowset.h"
#include "ErrorsResult.h"

#include <oledberr.h>

namespace orvsql {

namespace {

bool IsPending(DBPENDINGSTATUS s) {
    return s == DBPENDINGSTATUS_NEW || s == DBPENDINGSTATUS_CHANGED || s == DBPENDINGSTATUS_DELETED;
}

// Runs a one-shot or cached statement to its end.
HRESULT RunToEnd(sqlite3* db, sqlite3_stmt* s) {
    int rc = sqlite3_step(s);
    HRESULT hr = rc == SQLITE_DONE ? S_OK : HResultFromSqlite(rc, db);
    sqlite3_reset(s);
    sqlite3_clear_bindings(s);
    return hr;
}

}  // namespace

HRESULT Rowset::CheckWritable(const Accessor& accessor, BYTE* pData, std::vector<Cell>& cells,
                              std::vector<StoredCell>& scratch, std::vector<DBSTATUS>& statuses) {
    size_t n = accessor.bindings.size();
    cells.resize(n);
    if (scratch.size() < n) scratch.resize(n);
    statuses.resize(n);
    bool failed = false;
    for (size_t i = 0; i < n; ++i) {
        const DBBINDING& b = accessor.bindings[i];
        DBSTATUS status;
        if (b.iOrdinal == 0) {
            status = DBSTATUS_E_PERMISSIONDENIED;
        } else {
            status = TakeCell(b, pData, ColumnTypeOf(b.iOrdinal), scratch[i], cells[i]);
        }
        statuses[i] = status;
        if (status != DBSTATUS_S_OK && status != DBSTATUS_S_ISNULL && status != DBSTATUS_S_DEFAULT &&
            status != DBSTATUS_S_IGNORE) {
            failed = true;
            if (b.dwPart & DBPART_STATUS) memcpy(pData + b.obStatus, &status, sizeof(status));
        }
    }
    return failed ? DB_E_ERRORSOCCURRED : S_OK;
}

HRESULT Rowset::InsertNow(Accessor* accessor, const std::vector<const DBBINDING*>& bindings,
                          const std::vector<Cell>& cells, sqlite3_int64& rowid) {
    sqlite3* db = m_connection->Db();
    // The statement for an accessor's full column list is kept; others are made per call.
    bool full = accessor && bindings.size() == accessor->bindings.size();
    Statement oneShot;
    Statement& stmt = full ? accessor->insert : oneShot;
    if (!stmt) {
        std::string sql = "INSERT INTO " + m_schema.quotedName;
        if (bindings.empty()) {
            sql += " DEFAULT VALUES";
        } else {
            std::string names, marks;
            for (size_t i = 0; i < bindings.size(); ++i) {
                names += (i ? "," : "") + m_schema.columns[bindings[i]->iOrdinal - 1].quotedName;
                marks += i ? ",?" : "?";
            }
            sql += " (" + names + ") VALUES (" + marks + ")";
        }
        int rc = stmt.Prepare(db, sql);
        if (rc != SQLITE_OK) return HResultFromSqlite(rc, db);
    }
    for (size_t i = 0; i < cells.size(); ++i) BindCell(stmt.Get(), static_cast<int>(i + 1), cells[i]);
    HRESULT hr = RunToEnd(db, stmt.Get());
    m_connection->Touch();
    if (SUCCEEDED(hr)) rowid = sqlite3_last_insert_rowid(db);
    return hr;
}

HRESULT Rowset::UpdateNow(sqlite3_int64 rowid, const std::vector<DBORDINAL>& ordinals, const std::vector<Cell>& cells) {
    if (ordinals.empty()) return S_OK;
    sqlite3* db = m_connection->Db();
    std::string sql = "UPDATE " + m_schema.quotedName + " SET ";
    for (size_t i = 0; i < ordinals.size(); ++i)
        sql += (i ? "," : "") + m_schema.columns[ordinals[i] - 1].quotedName + "=?";
    sql += " WHERE rowid=?";
    Statement stmt;
    int rc = stmt.Prepare(db, sql);
    if (rc != SQLITE_OK) return HResultFromSqlite(rc, db);
    for (size_t i = 0; i < cells.size(); ++i) BindCell(stmt.Get(), static_cast<int>(i + 1), cells[i]);
    sqlite3_bind_int64(stmt.Get(), static_cast<int>(cells.size() + 1), rowid);
    HRESULT hr = RunToEnd(db, stmt.Get());
    m_connection->Touch();
    if (SUCCEEDED(hr) && sqlite3_changes(db) == 0) return DB_E_DELETEDROW;
    return hr;
}

HRESULT Rowset::DeleteNow(sqlite3_int64 rowid) {
    sqlite3* db = m_connection->Db();
    sqlite3_bind_int64(m_delete.Get(), 1, rowid);
    HRESULT hr = RunToEnd(db, m_delete.Get());
    m_connection->Touch();
    if (SUCCEEDED(hr) && sqlite3_changes(db) == 0) return DB_E_DELETEDROW;
    return hr;
}

HRESULT Rowset::SetData(HROW hRow, HACCESSOR hAccessor, void* pData) {
    MethodEntry entry = Enter();
    if (!Updatable(DBPROPVAL_UP_CHANGE)) return DB_E_NOTSUPPORTED;
    Accessor* accessor = nullptr;
    RowSlot* slot = nullptr;
    HRESULT hr = FindDataTarget(hRow, hAccessor, pData, false, accessor, slot);
    if (hr != S_OK) return hr == S_FALSE ? S_OK : hr;
    hr = CheckWritable(*accessor, static_cast<BYTE*>(pData), m_cells, m_scratch, m_statuses);
    if (FAILED(hr)) return hr;

    if (Has(DBPROP_IRowsetUpdate)) {
        if (slot->changes.empty()) slot->changes.assign(m_schema.columns.size(), StoredCell());
        for (size_t i = 0; i < accessor->bindings.size(); ++i)
            if (m_statuses[i] == DBSTATUS_S_OK || m_statuses[i] == DBSTATUS_S_ISNULL)
                slot->changes[accessor->bindings[i].iOrdinal - 1].Assign(m_cells[i]);
        if (slot->pending == DBPENDINGSTATUS_UNCHANGED) slot->pending = DBPENDINGSTATUS_CHANGED;
        return S_OK;
    }
    std::vector<DBORDINAL> ordinals;
    std::vector<Cell> cells;
    for (size_t i = 0; i < accessor->bindings.size(); ++i)
        if (m_statuses[i] == DBSTATUS_S_OK || m_statuses[i] == DBSTATUS_S_ISNULL) {
            ordinals.push_back(accessor->bindings[i].iOrdinal);
            cells.push_back(m_cells[i]);
        }
    return UpdateNow(slot->rowid, ordinals, cells);
}

HRESULT Rowset::InsertRow(HCHAPTER, HACCESSOR hAccessor, void* pData, HROW* phRow) {
    if (phRow) *phRow = DB_NULL_HROW;
    MethodEntry entry = Enter();
    if (!Updatable(DBPROPVAL_UP_INSERT)) return DB_E_NOTSUPPORTED;
    Accessor* accessor = m_accessors.Find(hAccessor);
    if (!accessor) return DB_E_BADACCESSORHANDLE;
    if (!accessor->bindings.empty() && !pData) return E_INVALIDARG;
    HRESULT hr = CheckWritable(*accessor, static_cast<BYTE*>(pData), m_cells, m_scratch, m_statuses);
    if (FAILED(hr)) return hr;

    if (Has(DBPROP_IRowsetUpdate)) {
        HROW row = m_rows.AcquireNew(m_schema.columns.size());
        RowSlot* slot = m_rows.Find(row);
        for (size_t i = 0; i < accessor->bindings.size(); ++i)
            if (m_statuses[i] == DBSTATUS_S_OK || m_statuses[i] == DBSTATUS_S_ISNULL)
                slot->changes[accessor->bindings[i].iOrdinal - 1].Assign(m_cells[i]);
        if (phRow) *phRow = row;
        else m_rows.Release(row, nullptr);
        return S_OK;
    }
    m_bindingsUsed.clear();
    m_cellsUsed.clear();
    for (size_t i = 0; i < accessor->bindings.size(); ++i)
        if (m_statuses[i] == DBSTATUS_S_OK || m_statuses[i] == DBSTATUS_S_ISNULL) {
            m_bindingsUsed.push_back(&accessor->bindings[i]);
            m_cellsUsed.push_back(m_cells[i]);
        }
    sqlite3_int64 rowid = 0;
    hr = InsertNow(accessor, m_bindingsUsed, m_cellsUsed, rowid);
    if (FAILED(hr)) return hr;
    if (phRow) *phRow = m_rows.Acquire(rowid);
    return S_OK;
}

HRESULT Rowset::DeleteRows(HCHAPTER, DBCOUNTITEM cRows, const HROW rghRows[], DBROWSTATUS rgRowStatus[]) {
    if (cRows && !rghRows) return E_INVALIDARG;
    MethodEntry entry = Enter();
    if (!Updatable(DBPROPVAL_UP_DELETE)) return DB_E_NOTSUPPORTED;
    const bool deferred = Has(DBPROP_IRowsetUpdate);
    DBCOUNTITEM failed = 0;
    for (DBCOUNTITEM i = 0; i < cRows; ++i) {
        RowSlot* slot = m_rows.Find(rghRows[i]);
        DBROWSTATUS status = DBROWSTATUS_S_OK;
        if (!slot) {
            status = DBROWSTATUS_E_INVALID;
        } else if (slot->deleted || slot->pending == DBPENDINGSTATUS_DELETED) {
            status = DBROWSTATUS_E_DELETED;
        } else if (deferred) {
            // A row never sent simply stops existing.
            slot->pending = slot->pending == DBPENDINGSTATUS_NEW ? DBPENDINGSTATUS_INVALIDROW : DBPENDINGSTATUS_DELETED;
            if (slot->pending == DBPENDINGSTATUS_INVALIDROW) slot->deleted = true;
        } else {
            HRESULT hr = DeleteNow(slot->rowid);
            if (hr == DB_E_DELETEDROW) status = DBROWSTATUS_E_DELETED;
            else if (hr == DB_E_INTEGRITYVIOLATION) status = DBROWSTATUS_E_INTEGRITYVIOLATION;
            else if (FAILED(hr)) status = DBROWSTATUS_E_FAIL;
            else slot->deleted = true;
        }
        if (status != DBROWSTATUS_S_OK) ++failed;
        if (rgRowStatus) rgRowStatus[i] = status;
    }
    return ErrorsResult(failed, cRows);
}

HRESULT Rowset::SendPending(const RowSlot& slot, sqlite3_int64& insertedRowid) {
    if (slot.pending == DBPENDINGSTATUS_DELETED) return DeleteNow(slot.rowid);
    std::vector<DBORDINAL> ordinals;
    std::vector<Cell> cells;
    for (size_t c = 0; c < slot.changes.size(); ++c)
        if (slot.changes[c].present) {
            ordinals.push_back(c + 1);
            cells.push_back(slot.changes[c].View());
        }
    if (slot.pending != DBPENDINGSTATUS_NEW) return UpdateNow(slot.rowid, ordinals, cells);
    std::vector<DBBINDING> bindings(ordinals.size());
    std::vector<const DBBINDING*> used;
    for (size_t i = 0; i < ordinals.size(); ++i) {
        bindings[i].iOrdinal = ordinals[i];
        used.push_back(&bindings[i]);
    }
    return InsertNow(nullptr, used, cells, insertedRowid);
}

void Rowset::MarkSent(HROW row, sqlite3_int64 insertedRowid) {
    RowSlot& slot = *m_rows.Find(row);
    if (slot.pending == DBPENDINGSTATUS_DELETED) {
        slot.deleted = true;
        slot.pending = DBPENDINGSTATUS_INVALIDROW;
        return;
    }
    const bool inserted = slot.pending == DBPENDINGSTATUS_NEW;
    slot.pending = DBPENDINGSTATUS_UNCHANGED;
    slot.changes.clear();
    if (inserted) m_rows.Stored(row, insertedRowid);
}

std::vector<HROW> Rowset::RowsNamed(DBCOUNTITEM cRows, const HROW rghRows[]) {
    return cRows ? std::vector<HROW>(rghRows, rghRows + cRows)
                 : m_rows.Pending(DBPENDINGSTATUS_NEW | DBPENDINGSTATUS_CHANGED | DBPENDINGSTATUS_DELETED);
}

HRESULT Rowset::Update(HCHAPTER, DBCOUNTITEM cRows, const HROW rghRows[], DBCOUNTITEM* pcRows, HROW** prgRows,
                       DBROWSTATUS** prgRowStatus) {
    if (cRows && !rghRows) return E_INVALIDARG;
    if (pcRows) *pcRows = 0;
    if (prgRows) *prgRows = nullptr;
    if (prgRowStatus) *prgRowStatus = nullptr;
    MethodEntry entry = Enter();
    std::vector<HROW> rows = RowsNamed(cRows, rghRows);
    std::vector<DBROWSTATUS> statuses(rows.size(), DBROWSTATUS_S_OK);
    // What each row sent is marked on its handle only once the file holds it: a
    // commit that fails leaves every change pending for a later Update.
    std::vector<bool> sent(rows.size(), false);
    std::vector<sqlite3_int64> inserted(rows.size(), 0);
    // One savepoint makes the rows sent together one commit of the file.
    Savepoint together(*m_connection);
    HRESULT opened = together.Open();
    if (FAILED(opened)) return opened;
    size_t failed = 0;
    for (size_t i = 0; i < rows.size(); ++i) {
        RowSlot* slot = m_rows.Find(rows[i]);
        if (!slot) {
            statuses[i] = DBROWSTATUS_E_INVALID;
        } else if (IsPending(slot->pending)) {
            HRESULT hr = SendPending(*slot, inserted[i]);
            // A row another program deleted first is gone either way.
            sent[i] = SUCCEEDED(hr) || (hr == DB_E_DELETEDROW && slot->pending == DBPENDINGSTATUS_DELETED);
            if (hr == DB_E_INTEGRITYVIOLATION) statuses[i] = DBROWSTATUS_E_INTEGRITYVIOLATION;
            else if (hr == DB_E_DELETEDROW) statuses[i] = DBROWSTATUS_E_DELETED;
            else if (FAILED(hr)) statuses[i] = DBROWSTATUS_E_FAIL;
        } else if (slot->deleted) {
            statuses[i] = DBROWSTATUS_E_DELETED;
        }
        if (statuses[i] != DBROWSTATUS_S_OK) ++failed;
    }
    if (FAILED(together.Keep())) {
        for (size_t i = 0; i < rows.size(); ++i)
            if (sent[i]) {
                if (statuses[i] == DBROWSTATUS_S_OK) ++failed;
                statuses[i] = DBROWSTATUS_E_FAIL;
            }
        return ReportRows(rows, statuses, failed, pcRows, prgRows, prgRowStatus);
    }
    for (size_t i = 0; i < rows.size(); ++i)
        if (sent[i]) MarkSent(rows[i], inserted[i]);
    return ReportRows(rows, statuses, failed, pcRows, prgRows, prgRowStatus);
}

HRESULT Rowset::Undo(HCHAPTER, DBCOUNTITEM cRows, const HROW rghRows[], DBCOUNTITEM* pcRowsUndone, HROW** prgRowsUndone,
                     DBROWSTATUS** prgRowStatus) {
    if (cRows && !rghRows) return E_INVALIDARG;
    if (pcRowsUndone) *pcRowsUndone = 0;
    if (prgRowsUndone) *prgRowsUndone = nullptr;
    if (prgRowStatus) *prgRowStatus = nullptr;
    MethodEntry entry = Enter();
    std::vector<HROW> rows = RowsNamed(cRows, rghRows);
    std::vector<DBROWSTATUS> statuses(rows.size(), DBROWSTATUS_S_OK);
    size_t failed = 0;
    for (size_t i = 0; i < rows.size(); ++i) {
        RowSlot* slot = m_rows.Find(rows[i]);
        if (!slot) {
            statuses[i] = DBROWSTATUS_E_INVALID;
            ++failed;
            continue;
        }
        if (slot->pending == DBPENDINGSTATUS_NEW) {
            slot->pending = DBPENDINGSTATUS_INVALIDROW;
            slot->deleted = true;
        } else if (IsPending(slot->pending)) {
            slot->pending = DBPENDINGSTATUS_UNCHANGED;
        }
        slot->changes.clear();
    }
    return ReportRows(rows, statuses, failed, pcRowsUndone, prgRowsUndone, prgRowStatus);
}

HRESULT Rowset::ReportRows(const std::vector<HROW>& rows, const std::vector<DBROWSTATUS>& statuses, size_t failed,
                           DBCOUNTITEM* pcRows, HROW** prgRows, DBROWSTATUS** prgRowStatus) {
    if (pcRows && !rows.empty()) {
        TaskArray<HROW> outRows(rows.size());
        TaskArray<DBROWSTATUS> outStatus(prgRowStatus ? rows.size() : 0);
        if (outRows.Failed() || outStatus.Failed()) return E_OUTOFMEMORY;
        for (size_t i = 0; i < rows.size(); ++i) {
            outRows[i] = rows[i];
            m_rows.AddRef(rows[i], nullptr);
            if (prgRowStatus) outStatus[i] = statuses[i];
        }
        *pcRows = rows.size();
        if (prgRows) *prgRows = outRows.Detach();
        else
            for (HROW r : rows) m_rows.Release(r, nullptr);
        if (prgRowStatus) *prgRowStatus = outStatus.Detach();
    }
    for (HROW row : rows) m_rows.Recycle(row);
    return ErrorsResult(failed, rows.size());
}

HRESULT Rowset::GetOriginalData(HROW hRow, HACCESSOR hAccessor, void* pData) {
    MethodEntry entry = Enter();
    Accessor* accessor = nullptr;
    RowSlot* slot = nullptr;
    HRESULT hr = FindDataTarget(hRow, hAccessor, pData, true, accessor, slot);
    if (hr != S_OK) return hr == S_FALSE ? S_OK : hr;
    return FillRow(*slot, *accessor, static_cast<BYTE*>(pData), true);
}

HRESULT Rowset::GetPendingRows(HCHAPTER, DBPENDINGSTATUS dwRowStatus, DBCOUNTITEM* pcPendingRows, HROW** prgPendingRows,
                               DBPENDINGSTATUS** prgPendingStatus) {
    if (pcPendingRows) *pcPendingRows = 0;
    if (prgPendingRows) *prgPendingRows = nullptr;
    if (prgPendingStatus) *prgPendingStatus = nullptr;
    const DBPENDINGSTATUS all = DBPENDINGSTATUS_NEW | DBPENDINGSTATUS_CHANGED | DBPENDINGSTATUS_DELETED;
    if (dwRowStatus & ~all) return E_INVALIDARG;
    MethodEntry entry = Enter();
    std::vector<HROW> rows = m_rows.Pending(dwRowStatus);
    if (rows.empty()) return S_FALSE;
    TaskArray<HROW> outRows(prgPendingRows ? rows.size() : 0);
    TaskArray<DBPENDINGSTATUS> outStatus(prgPendingStatus ? rows.size() : 0);
    if (outRows.Failed() || outStatus.Failed()) return E_OUTOFMEMORY;
    for (size_t i = 0; i < rows.size(); ++i) {
        if (prgPendingRows) {
            outRows[i] = rows[i];
            m_rows.AddRef(rows[i], nullptr);
        }
        if (prgPendingStatus) outStatus[i] = m_rows.Find(rows[i])->pending;
    }
    if (pcPendingRows) *pcPendingRows = rows.size();
    if (prgPendingRows) *prgPendingRows = outRows.Detach();
    if (prgPendingStatus) *prgPendingStatus = outStatus.Detach();
    return S_OK;
}

HRESULT Rowset::GetRowStatus(HCHAPTER, DBCOUNTITEM cRows, const HROW rghRows[], DBPENDINGSTATUS rgPendingStatus[]) {
    if (cRows && (!rghRows || !rgPendingStatus)) return E_INVALIDARG;
    MethodEntry entry = Enter();
    DBCOUNTITEM failed = 0;
    for (DBCOUNTITEM i = 0; i < cRows; ++i) {
        RowSlot* slot = m_rows.Find(rghRows[i]);
        if (!slot || slot->deleted) {
            rgPendingStatus[i] = DBPENDINGSTATUS_INVALIDROW;
            ++failed;
        } else {
            rgPendingStatus[i] = slot->pending;
        }
    }
    return ErrorsResult(failed, cRows);
}

}  // namespace orvsql
