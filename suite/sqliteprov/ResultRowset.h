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
#include "ComSupport.h"
#include "Database.h"
#include "PropertyStore.h"
#include "TableSchema.h"
#include "ValueTransfer.h"

namespace orvsql {

// The statement has been stepped once: it stands on its first row, or is done.
HRESULT OpenResultRowset(IUnknown* creator, ConnectionPtr connection, Statement statement, REFIID riid,
                         IUnknown** ppRowset);

class ResultRowset final : public IRowset,
                           public IAccessor,
                           public IColumnsInfo,
                           public IRowsetInfo,
                           public IConvertType {
public:
    ResultRowset(IUnknown* creator, ConnectionPtr connection, Statement statement);

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override;
    ORVSQL_IUNKNOWN_REFCOUNT

    HRESULT STDMETHODCALLTYPE AddRefRows(DBCOUNTITEM cRows, const HROW rghRows[], DBREFCOUNT rgRefCounts[],
                                         DBROWSTATUS rgRowStatus[]) override;
    HRESULT STDMETHODCALLTYPE GetData(HROW hRow, HACCESSOR hAccessor, void* pData) override;
    HRESULT STDMETHODCALLTYPE GetNextRows(HCHAPTER hReserved, DBROWOFFSET lRowsOffset, DBROWCOUNT cRows,
                                          DBCOUNTITEM* pcRowsObtained, HROW** prghRows) override;
    HRESULT STDMETHODCALLTYPE ReleaseRows(DBCOUNTITEM cRows, const HROW rghRows[], DBROWOPTIONS rgRowOptions[],
                                          DBREFCOUNT rgRefCounts[], DBROWSTATUS rgRowStatus[]) override;
    HRESULT STDMETHODCALLTYPE RestartPosition(HCHAPTER hReserved) override;

    HRESULT STDMETHODCALLTYPE AddRefAccessor(HACCESSOR hAccessor, DBREFCOUNT* pcRefCount) override;
    HRESULT STDMETHODCALLTYPE CreateAccessor(DBACCESSORFLAGS dwAccessorFlags, DBCOUNTITEM cBindings,
                                             const DBBINDING rgBindings[], DBLENGTH cbRowSize, HACCESSOR* phAccessor,
                                             DBBINDSTATUS rgStatus[]) override;
    HRESULT STDMETHODCALLTYPE GetBindings(HACCESSOR hAccessor, DBACCESSORFLAGS* pdwAccessorFlags,
                                          DBCOUNTITEM* pcBindings, DBBINDING** prgBindings) override;
    HRESULT STDMETHODCALLTYPE ReleaseAccessor(HACCESSOR hAccessor, DBREFCOUNT* pcRefCount) override;

    HRESULT STDMETHODCALLTYPE GetColumnInfo(DBORDINAL* pcColumns, DBCOLUMNINFO** prgInfo,
                                            OLECHAR** ppStringsBuffer) override;
    HRESULT STDMETHODCALLTYPE MapColumnIDs(DBORDINAL cColumnIDs, const DBID rgColumnIDs[],
                                           DBORDINAL rgColumns[]) override;

    HRESULT STDMETHODCALLTYPE GetProperties(const ULONG cPropertyIDSets, const DBPROPIDSET rgPropertyIDSets[],
                                            ULONG* pcPropertySets, DBPROPSET** prgPropertySets) override;
    HRESULT STDMETHODCALLTYPE GetReferencedRowset(DBORDINAL iOrdinal, REFIID riid,
                                                  IUnknown** ppReferencedRowset) override;
    HRESULT STDMETHODCALLTYPE GetSpecification(REFIID riid, IUnknown** ppCreator) override;

    HRESULT STDMETHODCALLTYPE CanConvert(DBTYPE wFromType, DBTYPE wToType, DBCONVERTFLAGS dwConvertFlags) override;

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

    std::atomic<ULONG> m_refs{1};
    ModuleRef m_module;
    ComPtr<IUnknown> m_creator;  // the command that made the rowset
    ConnectionPtr m_connection;
    Statement m_statement;
    TableSchema m_schema;
    PropertyStore m_properties;
    AccessorSet m_accessors;
    Converter m_converter;
    Place m_place;
    std::vector<Row> m_rows;
    std::vector<size_t> m_free;
    HROW m_liveRow = DB_NULL_HROW;
    std::vector<HROW> m_fetched;
};

}  // namespace orvsql
