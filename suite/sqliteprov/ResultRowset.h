// A command's rowset that reads straight from the command's prepared statement: the
// first row comes as soon as the statement has it, whatever the size of the result,
// and memory stays flat however many rows pass. It moves forward only. A row the
// consumer holds reads from the statement while the statement stands on it; its
// values are copied out only when the statement moves on, so that holding rows costs
// their copies and nothing else does.
#pragma once

#include <windows.h>
#include <oledb.h>

#include <vector>

#include "AccessorSet.h"
#include "ComObject.h"
#include "ComSupport.h"
#include "Database.h"
#include "PropertyStore.h"
#include "RowsetCreator.h"
#include "SharedInterfaces.h"
#include "TableSchema.h"
#include "ValueTransfer.h"

namespace orvsql {

// The statement has been stepped once: it stands on its first row, or is done.
HRESULT OpenResultRowset(const CreatorRef& creator, ConnectionPtr connection, Statement statement, REFIID riid,
                         IUnknown** ppRowset);

class ResultRowset final : public IRowset,
                           public AccessorImpl<ResultRowset>,
                           public ColumnsInfoImpl<ResultRowset>,
                           public RowsetInfoImpl<ResultRowset>,
                           public ConvertTypeImpl<ResultRowset>,
                           public SupportErrorInfoImpl<ResultRowset> {
public:
    ResultRowset(const CreatorRef& creator, ConnectionPtr connection, Statement statement);

    ORVSQL_COM_OBJECT
    static InterfaceTable<ResultRowset> Interfaces();

    HRESULT STDMETHODCALLTYPE AddRefRows(DBCOUNTITEM cRows, const HROW rghRows[], DBREFCOUNT rgRefCounts[],
                                         DBROWSTATUS rgRowStatus[]) override;
    HRESULT STDMETHODCALLTYPE GetData(HROW hRow, HACCESSOR hAccessor, void* pData) override;
    HRESULT STDMETHODCALLTYPE GetNextRows(HCHAPTER hReserved, DBROWOFFSET lRowsOffset, DBROWCOUNT cRows,
                                          DBCOUNTITEM* pcRowsObtained, HROW** prghRows) override;
    HRESULT STDMETHODCALLTYPE ReleaseRows(DBCOUNTITEM cRows, const HROW rghRows[], DBROWOPTIONS rgRowOptions[],
                                          DBREFCOUNT rgRefCounts[], DBROWSTATUS rgRowStatus[]) override;
    HRESULT STDMETHODCALLTYPE RestartPosition(HCHAPTER hReserved) override;

    // What the shared interfaces work on.
    MethodEntry Enter() { return MethodEntry(*m_connection); }
    AccessorSet& Accessors() { return m_accessors; }
    AccessorTarget AccessorsBind() const { return {&m_schema, false}; }
    HRESULT Columns(ColumnsView& view) {
        view.schema = &m_schema;
        return S_OK;
    }
    PropertyStore& Properties() { return m_properties; }
    IUnknown* Creator() { return m_creator.Get(); }
    static const bool kTakesParameters = false;

private:
    ~ResultRowset() = default;

    struct Row {
        ULONG refs = 0;
        bool live = false;  // its values are the statement's current row
        std::vector<StoredCell> values;
    };
    enum class Place { OnNewRow, OnHandedRow, Done };

    // Moves the statement to its next row, copying the held row it stood on first.
    HRESULT Step();
    void CopyLiveRow();
    HROW TakeRow();
    Row* Find(HROW row);
    bool ReleaseRow(HROW row, ULONG& refs);

    std::atomic<ULONG> m_refs{1};
    ModuleRef m_module;
    CreatorHold m_creator;
    ConnectionPtr m_connection;
    Statement m_statement;
    TableSchema m_schema;
    PropertyStore m_properties;
    AccessorSet m_accessors;
    Place m_place;
    std::vector<Row> m_rows;
    std::vector<size_t> m_free;
    HROW m_liveRow = DB_NULL_HROW;
    std::vector<HROW> m_fetched;
};

}  // namespace orvsql
