// Moving over the rows: fetching forwards and backwards, bookmarks, ratios, and
// reading a row into a consumer's buffer.
#include "Rowset.h"
#include "ErrorsResult.h"

#include <oledberr.h>

namespace orvsql {

namespace {

const sqlite3_int64 kBeforeAll = INT64_MIN;
const sqlite3_int64 kAfterAll = INT64_MAX;

}  // namespace

HRESULT Rowset::Step(sqlite3_stmt* stmt, bool& row) {
    int rc = sqlite3_step(stmt);
    row = rc == SQLITE_ROW;
    if (rc == SQLITE_ROW || rc == SQLITE_DONE) return S_OK;
    return HResultFromSqlite(rc, m_connection->Db());
}

HRESULT Rowset::Skip(sqlite3_stmt* s, sqlite3_int64& gap, DBROWOFFSET count, sqlite3_int64 adjust) {
    StatementUse use(s);
    sqlite3_bind_int64(s, 1, gap);
    sqlite3_bind_int64(s, 2, count - 1);
    bool row = false;
    HRESULT hr = Step(s, row);
    if (FAILED(hr)) return hr;
    if (!row) return S_FALSE;
    gap = sqlite3_column_int64(s, 0) + adjust;
    return S_OK;
}

HRESULT Rowset::SkipForward(sqlite3_int64& gap, DBROWOFFSET count) { return Skip(m_skipForward.Get(), gap, count, 0); }

HRESULT Rowset::SkipBackward(sqlite3_int64& gap, DBROWOFFSET count) {
    return Skip(m_skipBackward.Get(), gap, count, -1);
}

bool Rowset::CursorOn(sqlite3_int64 rowid) const {
    return m_cursorLive && m_cursorRowid == rowid && m_cursorGeneration == m_connection->Generation();
}

HRESULT Rowset::FetchForward(sqlite3_int64& gap, DBROWCOUNT count, std::vector<HROW>& rows) {
    sqlite3_stmt* s = m_cursor.Get();
    // A cursor that still stands on the row before the gap walks on; otherwise it seeks.
    bool walking = m_cursorLive && m_cursorRowid == gap && m_cursorGeneration == m_connection->Generation();
    if (!walking) {
        sqlite3_reset(s);
        sqlite3_bind_int64(s, 1, gap);
        m_cursorGeneration = m_connection->Generation();
    }
    m_cursorLive = false;
    for (DBROWCOUNT i = 0; i < count; ++i) {
        bool row = false;
        HRESULT hr = Step(s, row);
        if (FAILED(hr) || !row) {
            sqlite3_reset(s);
            if (SUCCEEDED(hr)) gap = kAfterAll;
            return FAILED(hr) ? hr : DB_S_ENDOFROWSET;
        }
        gap = sqlite3_column_int64(s, 0);
        rows.push_back(m_rows.Acquire(gap));
    }
    m_cursorLive = true;
    m_cursorRowid = gap;
    return S_OK;
}

HRESULT Rowset::FetchBackward(sqlite3_int64& gap, DBROWCOUNT count, std::vector<HROW>& rows) {
    sqlite3_stmt* s = m_backward.Get();
    StatementUse use(s);
    sqlite3_bind_int64(s, 1, gap);
    for (DBROWCOUNT i = 0; i < count; ++i) {
        bool row = false;
        HRESULT hr = Step(s, row);
        if (FAILED(hr)) return hr;
        if (!row) {
            gap = kBeforeAll;
            return DB_S_ENDOFROWSET;
        }
        sqlite3_int64 rowid = sqlite3_column_int64(s, 0);
        rows.push_back(m_rows.Acquire(rowid));
        gap = rowid - 1;
    }
    return S_OK;
}

HRESULT Rowset::Fetch(Position& position, DBROWOFFSET offset, DBROWCOUNT count, std::vector<HROW>& rows) {
    // From a restart, going backwards starts at the end.
    if (position.restarted && (offset < 0 || (offset == 0 && count < 0))) position.gap = kAfterAll;
    position.restarted = false;
    if (offset != 0) {
        HRESULT hr = offset > 0 ? SkipForward(position.gap, offset) : SkipBackward(position.gap, -offset);
        if (FAILED(hr)) return hr;
        if (hr == S_FALSE) {
            position.gap = offset > 0 ? kAfterAll : kBeforeAll;
            return DB_S_ENDOFROWSET;
        }
    }
    if (count > 0) return FetchForward(position.gap, count, rows);
    return FetchBackward(position.gap, -count, rows);
}

HRESULT Rowset::HandOut(std::vector<HROW>& rows, HRESULT hr, DBCOUNTITEM* pcRowsObtained, HROW** prghRows) {
    if (FAILED(hr)) {
        for (HROW row : rows) m_rows.Release(row, nullptr);
        return hr;
    }
    if (!rows.empty()) {
        HROW* out = *prghRows;
        if (!out) {
            out = static_cast<HROW*>(CoTaskMemAlloc(rows.size() * sizeof(HROW)));
            if (!out) {
                for (HROW row : rows) m_rows.Release(row, nullptr);
                return E_OUTOFMEMORY;
            }
            *prghRows = out;
        }
        for (size_t i = 0; i < rows.size(); ++i) out[i] = rows[i];
    }
    *pcRowsObtained = rows.size();
    return hr;
}

HRESULT Rowset::GetNextRows(HCHAPTER, DBROWOFFSET lRowsOffset, DBROWCOUNT cRows, DBCOUNTITEM* pcRowsObtained,
                            HROW** prghRows) {
    if (!pcRowsObtained || !prghRows) return E_INVALIDARG;
    *pcRowsObtained = 0;
    if (cRows == 0) return S_OK;
    MethodEntry entry = Enter();
    m_fetched.clear();
    HRESULT hr = Fetch(m_position, lRowsOffset, cRows, m_fetched);
    return HandOut(m_fetched, hr, pcRowsObtained, prghRows);
}

HRESULT Rowset::RestartPosition(HCHAPTER) {
    MethodEntry entry = Enter();
    m_position = Position();
    return S_OK;
}

HRESULT Rowset::AddRefRows(DBCOUNTITEM cRows, const HROW rghRows[], DBREFCOUNT rgRefCounts[],
                           DBROWSTATUS rgRowStatus[]) {
    if (cRows && !rghRows) return E_INVALIDARG;
    MethodEntry entry = Enter();
    return EachRow(cRows, rghRows, rgRefCounts, rgRowStatus, [this](HROW hRow, ULONG& refs, DBROWSTATUS& status) {
        RowSlot* slot = m_rows.Find(hRow);
        status = !slot ? DBROWSTATUS_E_INVALID : slot->deleted ? DBROWSTATUS_E_DELETED : DBROWSTATUS_S_OK;
        if (status != DBROWSTATUS_S_OK) return false;
        m_rows.AddRef(hRow, &refs);
        return true;
    });
}

HRESULT Rowset::ReleaseRows(DBCOUNTITEM cRows, const HROW rghRows[], DBROWOPTIONS[], DBREFCOUNT rgRefCounts[],
                            DBROWSTATUS rgRowStatus[]) {
    if (cRows && !rghRows) return E_INVALIDARG;
    MethodEntry entry = Enter();
    return EachRow(cRows, rghRows, rgRefCounts, rgRowStatus, [this](HROW hRow, ULONG& refs, DBROWSTATUS& status) {
        RowSlot* slot = m_rows.Find(hRow);
        bool pending = slot && slot->pending != DBPENDINGSTATUS_UNCHANGED;
        bool ok = m_rows.Release(hRow, &refs);
        status = !ok ? DBROWSTATUS_E_INVALID : pending ? DBROWSTATUS_S_PENDINGCHANGES : DBROWSTATUS_S_OK;
        return ok;
    });
}

Rowset::Bookmark Rowset::ParseBookmark(DBBKMARK cb, const BYTE* p, sqlite3_int64& rowid) const {
    if (!p) return Bookmark::Invalid;
    if (cb == 1 && *p == DBBMK_FIRST) return Bookmark::First;
    if (cb == 1 && *p == DBBMK_LAST) return Bookmark::Last;
    if (cb != sizeof(sqlite3_int64)) return Bookmark::Invalid;
    memcpy(&rowid, p, sizeof(rowid));
    return Bookmark::Row;
}

// The gap just before the bookmarked row, so that a forward fetch starts on it.
HRESULT Rowset::GapBeforeBookmark(DBBKMARK cb, const BYTE* p, sqlite3_int64& gap) {
    sqlite3_int64 rowid = 0;
    switch (ParseBookmark(cb, p, rowid)) {
    case Bookmark::First: gap = kBeforeAll; return S_OK;
    case Bookmark::Last: {
        sqlite3_int64 last = kAfterAll;
        HRESULT hr = SkipBackward(last, 1);
        if (FAILED(hr)) return hr;
        gap = hr == S_OK ? last : kBeforeAll;
        return S_OK;
    }
    case Bookmark::Row: {
        sqlite3_stmt* s = m_byRowid.Get();
        StatementUse use(s);
        sqlite3_bind_int64(s, 1, rowid);
        bool row = false;
        HRESULT hr = Step(s, row);
        if (FAILED(hr)) return hr;
        if (!row) return DB_E_BADBOOKMARK;
        gap = rowid - 1;
        return S_OK;
    }
    default: return DB_E_BADBOOKMARK;
    }
}

HRESULT Rowset::Compare(HCHAPTER, DBBKMARK cbBookmark1, const BYTE* pBookmark1, DBBKMARK cbBookmark2,
                        const BYTE* pBookmark2, DBCOMPARE* pComparison) {
    if (!pComparison || !pBookmark1 || !pBookmark2 || !cbBookmark1 || !cbBookmark2) return E_INVALIDARG;
    sqlite3_int64 a = 0, b = 0;
    Bookmark ka = ParseBookmark(cbBookmark1, pBookmark1, a);
    Bookmark kb = ParseBookmark(cbBookmark2, pBookmark2, b);
    if (ka == Bookmark::Invalid || kb == Bookmark::Invalid) return DB_E_BADBOOKMARK;
    if (ka != Bookmark::Row || kb != Bookmark::Row) {
        *pComparison = ka == kb ? DBCOMPARE_EQ : DBCOMPARE_NE;
        return S_OK;
    }
    *pComparison = a < b ? DBCOMPARE_LT : a > b ? DBCOMPARE_GT : DBCOMPARE_EQ;
    return S_OK;
}

HRESULT Rowset::GetRowsAt(HWATCHREGION, HCHAPTER, DBBKMARK cbBookmark, const BYTE* pBookmark, DBROWOFFSET lRowsOffset,
                          DBROWCOUNT cRows, DBCOUNTITEM* pcRowsObtained, HROW** prghRows) {
    if (!pcRowsObtained || !prghRows || !pBookmark || !cbBookmark) return E_INVALIDARG;
    *pcRowsObtained = 0;
    MethodEntry entry = Enter();
    sqlite3_int64 gap = 0;
    HRESULT hr = GapBeforeBookmark(cbBookmark, pBookmark, gap);
    if (FAILED(hr)) return hr;
    if (cRows == 0) return S_OK;
    // The fetch starts on the row at the offset and never moves the next fetch position.
    Position start;
    start.gap = gap;
    start.restarted = false;
    std::vector<HROW> rows;
    if (cRows < 0) {
        // Backwards the fetch includes its starting row: find that row first.
        sqlite3_int64 first = gap;
        hr = lRowsOffset >= 0 ? SkipForward(first, lRowsOffset + 1) : SkipBackward(first, -lRowsOffset);
        if (hr == S_OK && lRowsOffset < 0) hr = SkipForward(first, 1);
        if (FAILED(hr)) return hr;
        if (hr == S_FALSE) return DB_S_ENDOFROWSET;
        start.gap = first;
        hr = Fetch(start, 0, cRows, rows);
    } else {
        hr = Fetch(start, lRowsOffset, cRows, rows);
    }
    return HandOut(rows, hr, pcRowsObtained, prghRows);
}

HRESULT Rowset::GetRowsByBookmark(HCHAPTER, DBCOUNTITEM cRows, const DBBKMARK rgcbBookmarks[],
                                  const BYTE* rgpBookmarks[], HROW rghRows[], DBROWSTATUS rgRowStatus[]) {
    if (cRows && (!rgcbBookmarks || !rgpBookmarks || !rghRows)) return E_INVALIDARG;
    MethodEntry entry = Enter();
    DBCOUNTITEM failed = 0;
    for (DBCOUNTITEM i = 0; i < cRows; ++i) {
        sqlite3_int64 rowid = 0;
        sqlite3_int64 gap = 0;
        DBROWSTATUS status = DBROWSTATUS_S_OK;
        rghRows[i] = DB_NULL_HROW;
        if (ParseBookmark(rgcbBookmarks[i], rgpBookmarks[i], rowid) != Bookmark::Row ||
            FAILED(GapBeforeBookmark(rgcbBookmarks[i], rgpBookmarks[i], gap)))
            status = DBROWSTATUS_E_INVALID;
        else rghRows[i] = m_rows.Acquire(rowid);
        if (status != DBROWSTATUS_S_OK) ++failed;
        if (rgRowStatus) rgRowStatus[i] = status;
    }
    return ErrorsResult(failed, cRows);
}

HRESULT Rowset::Hash(HCHAPTER, DBBKMARK cBookmarks, const DBBKMARK rgcbBookmarks[], const BYTE* rgpBookmarks[],
                     DBHASHVALUE rgHashedValues[], DBROWSTATUS rgBookmarkStatus[]) {
    if (cBookmarks && (!rgcbBookmarks || !rgpBookmarks || !rgHashedValues)) return E_INVALIDARG;
    DBBKMARK failed = 0;
    for (DBBKMARK i = 0; i < cBookmarks; ++i) {
        sqlite3_int64 rowid = 0;
        bool ok = ParseBookmark(rgcbBookmarks[i], rgpBookmarks[i], rowid) == Bookmark::Row;
        rgHashedValues[i] = ok ? static_cast<DBHASHVALUE>(rowid ^ (rowid >> 32)) : 0;
        if (rgBookmarkStatus) rgBookmarkStatus[i] = ok ? DBROWSTATUS_S_OK : DBROWSTATUS_E_INVALID;
        if (!ok) ++failed;
    }
    return ErrorsResult(failed, cBookmarks);
}

HRESULT Rowset::CountRows(DBCOUNTITEM& count) {
    sqlite3_stmt* s = m_count.Get();
    StatementUse use(s);
    bool row = false;
    HRESULT hr = Step(s, row);
    if (FAILED(hr)) return hr;
    count = static_cast<DBCOUNTITEM>(sqlite3_column_int64(s, 0));
    return S_OK;
}

HRESULT Rowset::RowAtIndex(DBCOUNTITEM index, sqlite3_int64& rowid, bool& found) {
    sqlite3_stmt* s = m_nth.Get();
    StatementUse use(s);
    sqlite3_bind_int64(s, 1, static_cast<sqlite3_int64>(index));
    HRESULT hr = Step(s, found);
    if (found) rowid = sqlite3_column_int64(s, 0);
    return hr;
}

HRESULT Rowset::GetApproximatePosition(HCHAPTER, DBBKMARK cbBookmark, const BYTE* pBookmark, DBCOUNTITEM* pulPosition,
                                       DBCOUNTITEM* pcRows) {
    if (cbBookmark && !pBookmark) return E_INVALIDARG;
    MethodEntry entry = Enter();
    DBCOUNTITEM count = 0;
    HRESULT hr = CountRows(count);
    if (FAILED(hr)) return hr;
    if (pcRows) *pcRows = count;
    if (cbBookmark == 0 || !pulPosition) return S_OK;
    sqlite3_int64 rowid = 0;
    switch (ParseBookmark(cbBookmark, pBookmark, rowid)) {
    case Bookmark::First: *pulPosition = count ? 1 : 0; return S_OK;
    case Bookmark::Last: *pulPosition = count; return S_OK;
    case Bookmark::Row: {
        sqlite3_int64 gap = 0;
        hr = GapBeforeBookmark(cbBookmark, pBookmark, gap);
        if (FAILED(hr)) return hr;
        sqlite3_stmt* s = m_rank.Get();
        StatementUse use(s);
        sqlite3_bind_int64(s, 1, rowid);
        bool row = false;
        hr = Step(s, row);
        if (FAILED(hr)) return hr;
        *pulPosition = static_cast<DBCOUNTITEM>(sqlite3_column_int64(s, 0)) + 1;
        return S_OK;
    }
    default: return DB_E_BADBOOKMARK;
    }
}

HRESULT Rowset::GetRowsAtRatio(HWATCHREGION, HCHAPTER, DBCOUNTITEM ulNumerator, DBCOUNTITEM ulDenominator,
                               DBROWCOUNT cRows, DBCOUNTITEM* pcRowsObtained, HROW** prghRows) {
    if (!pcRowsObtained || !prghRows) return E_INVALIDARG;
    *pcRowsObtained = 0;
    if (ulDenominator == 0 || ulNumerator > ulDenominator) return DB_E_BADRATIO;
    if (cRows == 0) return S_OK;
    MethodEntry entry = Enter();
    DBCOUNTITEM count = 0;
    HRESULT hr = CountRows(count);
    if (FAILED(hr)) return hr;
    // Forwards the fetch starts on the row at the fraction; backwards on the row before it.
    unsigned long long at = static_cast<unsigned long long>(ulNumerator) * count / ulDenominator;
    if (cRows < 0) {
        if (at == 0) return DB_S_ENDOFROWSET;
        --at;
    }
    if (at >= count) return DB_S_ENDOFROWSET;
    sqlite3_int64 rowid = 0;
    bool found = false;
    hr = RowAtIndex(static_cast<DBCOUNTITEM>(at), rowid, found);
    if (FAILED(hr)) return hr;
    if (!found) return DB_S_ENDOFROWSET;
    Position start;
    start.restarted = false;
    start.gap = cRows > 0 ? rowid - 1 : rowid;
    std::vector<HROW> rows;
    hr = Fetch(start, 0, cRows, rows);
    return HandOut(rows, hr, pcRowsObtained, prghRows);
}

HRESULT Rowset::LoadStored(sqlite3_int64 rowid, sqlite3_stmt*& source) {
    if (CursorOn(rowid)) {
        source = m_cursor.Get();
        return S_OK;
    }
    sqlite3_stmt* s = m_byRowid.Get();
    sqlite3_reset(s);
    sqlite3_bind_int64(s, 1, rowid);
    bool row = false;
    HRESULT hr = Step(s, row);
    if (FAILED(hr)) return hr;
    if (!row) {
        sqlite3_reset(s);
        return DB_E_DELETEDROW;
    }
    source = s;
    return S_OK;
}

HRESULT Rowset::FillRow(const RowSlot& slot, const Accessor& accessor, BYTE* pData, bool original) {
    sqlite3_stmt* source = nullptr;
    bool isNew = slot.pending == DBPENDINGSTATUS_NEW;
    if (!isNew) {
        HRESULT hr = LoadStored(slot.rowid, source);
        if (FAILED(hr)) return hr;
    }
    HRESULT hr = ReadBindings(accessor.bindings, pData, [&](const DBBINDING& b, DBTYPE& columnType) {
        columnType = ColumnTypeOf(b.iOrdinal);
        if (b.iOrdinal == 0) {
            // The bookmark: the rowid, as 8 bytes or as a number.
            Cell bookmark;
            if (isNew) return bookmark;
            bookmark.kind = b.wType == DBTYPE_I8 ? SQLITE_INTEGER : SQLITE_BLOB;
            bookmark.integer = slot.rowid;
            bookmark.data = &slot.rowid;
            bookmark.bytes = sizeof(slot.rowid);
            return bookmark;
        }
        if (!original && !slot.changes.empty() && slot.changes[b.iOrdinal - 1].present)
            return slot.changes[b.iOrdinal - 1].View();
        return isNew ? Cell() : CellFromColumn(source, static_cast<int>(b.iOrdinal));
    });
    if (source == m_byRowid.Get()) sqlite3_reset(source);
    return hr;
}

HRESULT Rowset::FindDataTarget(HROW hRow, HACCESSOR hAccessor, const void* pData, bool original, Accessor*& accessor,
                               RowSlot*& slot) {
    accessor = m_accessors.Find(hAccessor);
    if (!accessor) return DB_E_BADACCESSORHANDLE;
    slot = m_rows.Find(hRow);
    if (!slot) return DB_E_BADROWHANDLE;
    if (slot->deleted || (!original && slot->pending == DBPENDINGSTATUS_DELETED)) return DB_E_DELETEDROW;
    if (accessor->bindings.empty()) return S_FALSE;
    if (!pData) return E_INVALIDARG;
    return S_OK;
}

HRESULT Rowset::GetData(HROW hRow, HACCESSOR hAccessor, void* pData) {
    MethodEntry entry = Enter();
    Accessor* accessor = nullptr;
    RowSlot* slot = nullptr;
    HRESULT hr = FindDataTarget(hRow, hAccessor, pData, false, accessor, slot);
    if (hr != S_OK) return hr == S_FALSE ? S_OK : hr;
    return FillRow(*slot, *accessor, static_cast<BYTE*>(pData), false);
}

}  // namespace orvsql
