// A rowset over one table, in rowid order. It keeps its place as a gap between two
// rowids rather than as a row number, so that rows inserted or deleted meanwhile do
// not move it, and it reads the rows it walks straight from the statement that walks
// them. The optional interfaces exist only when the consumer asked for them.
#pragma once

#include <windows.h>
#include <oledb.h>
#include <msdadc.h>

#include <string>

#include "AccessorSet.h"
#include "ComObject.h"
#include "ComSupport.h"
#include "Database.h"
#include "PropertyStore.h"
#include "RowHandles.h"
#include "RowsetCreator.h"
#include "SharedInterfaces.h"
#include "TableSchema.h"

namespace orvsql {

// What the table of a rowset is: one of the session's file, which others may change, or
// the private copy of a result, which nobody else sees.
enum class TableKind { File, PrivateCopy };

// A rowset over a table of the connection: the session's own, or a private copy's.
HRESULT OpenTableRowset(const CreatorRef& creator, const ConnectionPtr& connection, TableKind kind,
                        const std::wstring& table, ULONG cPropertySets, DBPROPSET rgPropertySets[], REFIID riid,
                        IUnknown** ppRowset);

class Rowset final : public IRowsetScroll,
                     public AccessorImpl<Rowset>,
                     public ColumnsInfoImpl<Rowset>,
                     public RowsetInfoImpl<Rowset>,
                     public ConvertTypeImpl<Rowset>,
                     public IRowsetUpdate,
                     public IRowsetFind,
                     public IRowsetIdentity,
                     public SupportErrorInfoImpl<Rowset> {
public:
    Rowset(const CreatorRef& creator, ConnectionPtr connection, TableSchema schema);
    HRESULT Prepare(ULONG cPropertySets, DBPROPSET rgPropertySets[], TableKind kind);

    ORVSQL_COM_OBJECT
    static InterfaceTable<Rowset> Interfaces();

    // IRowset
    HRESULT STDMETHODCALLTYPE AddRefRows(DBCOUNTITEM cRows, const HROW rghRows[], DBREFCOUNT rgRefCounts[],
                                         DBROWSTATUS rgRowStatus[]) override;
    HRESULT STDMETHODCALLTYPE GetData(HROW hRow, HACCESSOR hAccessor, void* pData) override;
    HRESULT STDMETHODCALLTYPE GetNextRows(HCHAPTER hReserved, DBROWOFFSET lRowsOffset, DBROWCOUNT cRows,
                                          DBCOUNTITEM* pcRowsObtained, HROW** prghRows) override;
    HRESULT STDMETHODCALLTYPE ReleaseRows(DBCOUNTITEM cRows, const HROW rghRows[], DBROWOPTIONS rgRowOptions[],
                                          DBREFCOUNT rgRefCounts[], DBROWSTATUS rgRowStatus[]) override;
    HRESULT STDMETHODCALLTYPE RestartPosition(HCHAPTER hReserved) override;

    // IRowsetLocate
    HRESULT STDMETHODCALLTYPE Compare(HCHAPTER hReserved, DBBKMARK cbBookmark1, const BYTE* pBookmark1,
                                      DBBKMARK cbBookmark2, const BYTE* pBookmark2, DBCOMPARE* pComparison) override;
    HRESULT STDMETHODCALLTYPE GetRowsAt(HWATCHREGION hReserved1, HCHAPTER hReserved2, DBBKMARK cbBookmark,
                                        const BYTE* pBookmark, DBROWOFFSET lRowsOffset, DBROWCOUNT cRows,
                                        DBCOUNTITEM* pcRowsObtained, HROW** prghRows) override;
    HRESULT STDMETHODCALLTYPE GetRowsByBookmark(HCHAPTER hReserved, DBCOUNTITEM cRows, const DBBKMARK rgcbBookmarks[],
                                                const BYTE* rgpBookmarks[], HROW rghRows[],
                                                DBROWSTATUS rgRowStatus[]) override;
    HRESULT STDMETHODCALLTYPE Hash(HCHAPTER hReserved, DBBKMARK cBookmarks, const DBBKMARK rgcbBookmarks[],
                                   const BYTE* rgpBookmarks[], DBHASHVALUE rgHashedValues[],
                                   DBROWSTATUS rgBookmarkStatus[]) override;

    // IRowsetScroll
    HRESULT STDMETHODCALLTYPE GetApproximatePosition(HCHAPTER hReserved, DBBKMARK cbBookmark, const BYTE* pBookmark,
                                                     DBCOUNTITEM* pulPosition, DBCOUNTITEM* pcRows) override;
    HRESULT STDMETHODCALLTYPE GetRowsAtRatio(HWATCHREGION hReserved1, HCHAPTER hReserved2, DBCOUNTITEM ulNumerator,
                                             DBCOUNTITEM ulDenominator, DBROWCOUNT cRows, DBCOUNTITEM* pcRowsObtained,
                                             HROW** prghRows) override;

    // IRowsetChange
    HRESULT STDMETHODCALLTYPE DeleteRows(HCHAPTER hReserved, DBCOUNTITEM cRows, const HROW rghRows[],
                                         DBROWSTATUS rgRowStatus[]) override;
    HRESULT STDMETHODCALLTYPE SetData(HROW hRow, HACCESSOR hAccessor, void* pData) override;
    HRESULT STDMETHODCALLTYPE InsertRow(HCHAPTER hReserved, HACCESSOR hAccessor, void* pData, HROW* phRow) override;

    // IRowsetUpdate
    HRESULT STDMETHODCALLTYPE GetOriginalData(HROW hRow, HACCESSOR hAccessor, void* pData) override;
    HRESULT STDMETHODCALLTYPE GetPendingRows(HCHAPTER hReserved, DBPENDINGSTATUS dwRowStatus,
                                             DBCOUNTITEM* pcPendingRows, HROW** prgPendingRows,
                                             DBPENDINGSTATUS** prgPendingStatus) override;
    HRESULT STDMETHODCALLTYPE GetRowStatus(HCHAPTER hReserved, DBCOUNTITEM cRows, const HROW rghRows[],
                                           DBPENDINGSTATUS rgPendingStatus[]) override;
    HRESULT STDMETHODCALLTYPE Undo(HCHAPTER hReserved, DBCOUNTITEM cRows, const HROW rghRows[],
                                   DBCOUNTITEM* pcRowsUndone, HROW** prgRowsUndone,
                                   DBROWSTATUS** prgRowStatus) override;
    HRESULT STDMETHODCALLTYPE Update(HCHAPTER hReserved, DBCOUNTITEM cRows, const HROW rghRows[], DBCOUNTITEM* pcRows,
                                     HROW** prgRows, DBROWSTATUS** prgRowStatus) override;

    // IRowsetFind
    HRESULT STDMETHODCALLTYPE FindNextRow(HCHAPTER hChapter, HACCESSOR hAccessor, void* pFindValue,
                                          DBCOMPAREOP CompareOp, DBBKMARK cbBookmark, const BYTE* pBookmark,
                                          DBROWOFFSET lRowsOffset, DBROWCOUNT cRows, DBCOUNTITEM* pcRowsObtained,
                                          HROW** prghRows) override;

    // IRowsetIdentity
    HRESULT STDMETHODCALLTYPE IsSameRow(HROW hThisRow, HROW hThatRow) override;

    // What the shared interfaces work on.
    MethodEntry Enter() { return MethodEntry(*m_connection); }
    AccessorSet& Accessors() { return m_accessors; }
    AccessorTarget AccessorsBind() const { return {&m_schema, Has(DBPROP_BOOKMARKS)}; }
    HRESULT Columns(ColumnsView& view);
    PropertyStore& Properties() { return m_properties; }
    IUnknown* Creator() { return m_creator.Get(); }
    static const bool kTakesParameters = false;

private:
    ~Rowset();
    // The interfaces that exist only when the property asking for them is set.
    template <DBPROPID id>
    static bool Asked(const Rowset& rowset) {
        return rowset.Has(id);
    }

    // Where the next fetch starts: the rows with a rowid up to the gap lie behind.
    // Right after a restart, fetching backwards starts from the end instead.
    struct Position {
        sqlite3_int64 gap = INT64_MIN;
        bool restarted = true;
    };
    enum class Bookmark { Invalid, First, Last, Row };

    bool Has(DBPROPID id) const;
    bool Updatable(LONG operation) const;
    DBTYPE ColumnTypeOf(DBORDINAL ordinal) const;

    // Position helpers. Skipping moves the gap past `count` rows: S_FALSE when the rows
    // run out first.
    HRESULT Step(sqlite3_stmt* stmt, bool& row);
    HRESULT Skip(sqlite3_stmt* stmt, sqlite3_int64& gap, DBROWOFFSET count, sqlite3_int64 adjust);
    HRESULT SkipForward(sqlite3_int64& gap, DBROWOFFSET count);
    HRESULT SkipBackward(sqlite3_int64& gap, DBROWOFFSET count);
    HRESULT FetchForward(sqlite3_int64& gap, DBROWCOUNT count, std::vector<HROW>& rows);
    HRESULT FetchBackward(sqlite3_int64& gap, DBROWCOUNT count, std::vector<HROW>& rows);
    HRESULT Fetch(Position& position, DBROWOFFSET offset, DBROWCOUNT count, std::vector<HROW>& rows);
    HRESULT HandOut(std::vector<HROW>& rows, HRESULT hr, DBCOUNTITEM* pcRowsObtained, HROW** prghRows);
    HRESULT CountRows(DBCOUNTITEM& count);
    HRESULT RowAtIndex(DBCOUNTITEM index, sqlite3_int64& rowid, bool& found);
    Bookmark ParseBookmark(DBBKMARK cb, const BYTE* p, sqlite3_int64& rowid) const;
    HRESULT GapBeforeBookmark(DBBKMARK cb, const BYTE* p, sqlite3_int64& gap);

    // Reading a row's stored values.
    bool CursorOn(sqlite3_int64 rowid) const;
    HRESULT LoadStored(sqlite3_int64 rowid, sqlite3_stmt*& source);
    HRESULT FillRow(const RowSlot& slot, const Accessor& accessor, BYTE* pData, bool original);
    // Finds the accessor and row a GetData-style call names; S_FALSE when the accessor binds nothing, which
    // ends the call. A row whose delete is pending is gone unless its original values are asked for.
    HRESULT FindDataTarget(HROW hRow, HACCESSOR hAccessor, const void* pData, bool original, Accessor*& accessor,
                           RowSlot*& slot);

    // Writing.
    HRESULT CheckWritable(const Accessor& accessor, BYTE* pData, std::vector<Cell>& cells,
                          std::vector<StoredCell>& scratch, std::vector<DBSTATUS>& statuses);
    HRESULT InsertNow(Accessor* accessor, const std::vector<const DBBINDING*>& bindings, const std::vector<Cell>& cells,
                      sqlite3_int64& rowid);
    // The rows an Update or Undo names, or every row with pending changes when it names none.
    std::vector<HROW> RowsNamed(DBCOUNTITEM cRows, const HROW rghRows[]);
    // Hands the rows an Update or Undo worked on, and their statuses, back to the caller.
    HRESULT ReportRows(const std::vector<HROW>& rows, const std::vector<DBROWSTATUS>& statuses, size_t failed,
                       DBCOUNTITEM* pcRows, HROW** prgRows, DBROWSTATUS** prgRowStatus);
    HRESULT UpdateNow(sqlite3_int64 rowid, const std::vector<DBORDINAL>& ordinals, const std::vector<Cell>& cells);
    HRESULT DeleteNow(sqlite3_int64 rowid);
    // Sends a row's pending change without marking it; MarkSent marks it once committed.
    HRESULT SendPending(const RowSlot& slot, sqlite3_int64& insertedRowid);
    void MarkSent(HROW row, sqlite3_int64 insertedRowid);

    std::atomic<ULONG> m_refs{1};
    ModuleRef m_module;
    CreatorHold m_creator;
    ConnectionPtr m_connection;
    TableSchema m_schema;
    PropertyStore m_properties;
    AccessorSet m_accessors;
    RowHandles m_rows;

    Position m_position;
    // The walking statement and what it stands on.
    Statement m_cursor;
    bool m_cursorLive = false;
    sqlite3_int64 m_cursorRowid = 0;
    uint64_t m_cursorGeneration = 0;
    // Buffers kept between calls, so that moving and writing allocate nothing new.
    std::vector<HROW> m_fetched;
    std::vector<Cell> m_cells, m_cellsUsed;
    std::vector<StoredCell> m_scratch;
    std::vector<DBSTATUS> m_statuses;
    std::vector<const DBBINDING*> m_bindingsUsed;
    Statement m_backward, m_skipForward, m_skipBackward, m_byRowid, m_count, m_rank, m_nth, m_delete;
};

}  // namespace orvsql
