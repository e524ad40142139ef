// A small in-memory OLE DB session and rowset that count what a consumer takes
// and gives back: references, accessor handles and row handles.
#pragma once

#include <DbConsumer/DbConsumer.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace tables_test {

// A COM object that only counts its references.
class CountedUnknown : public IUnknown {
public:
    STDMETHODIMP QueryInterface(REFIID iid, void** ppv) override;
    STDMETHODIMP_(ULONG) AddRef() override { return ++m_cRef; }
    STDMETHODIMP_(ULONG) Release() override { return --m_cRef; }
    ULONG References() const { return m_cRef; }

private:
    ULONG m_cRef = 1;
};

struct FakeColumn {
    std::wstring name;
    DBTYPE type;
};

// A cell is a text (converted on read to the bound type) or null.
using FakeRow = std::vector<std::optional<std::wstring>>;

struct FakeCounts {
    int accessorsCreated = 0;
    int accessorsReleased = 0;
    int rowsFetched = 0;  // handles handed out by GetNextRows and InsertRow
    int fetchCalls = 0;   // calls of GetNextRows that brought rows
    int rowAddRefs = 0;
    int rowsReleased = 0;
    int changes = 0;  // SetData, InsertRow, DeleteRows that reached the rows
};

class FakeRowset : public IRowset, public IAccessor, public IRowsetChange, public IColumnsInfo {
public:
    FakeRowset(std::vector<FakeColumn> columns, std::vector<FakeRow> rows, bool bChangeable);

    STDMETHODIMP QueryInterface(REFIID iid, void** ppv) override;
    STDMETHODIMP_(ULONG) AddRef() override { return ++m_cRef; }
    STDMETHODIMP_(ULONG) Release() override { return --m_cRef; }

    STDMETHODIMP AddRefRows(DBCOUNTITEM cRows, const HROW rghRows[], DBREFCOUNT rgRefCounts[],
                            DBROWSTATUS rgRowStatus[]) override;
    STDMETHODIMP GetData(HROW hRow, HACCESSOR hAccessor, void* pData) override;
    STDMETHODIMP GetNextRows(HCHAPTER, DBROWOFFSET lRowsOffset, DBROWCOUNT cRows, DBCOUNTITEM* pcRowsObtained,
                             HROW** prghRows) override;
    STDMETHODIMP ReleaseRows(DBCOUNTITEM cRows, const HROW rghRows[], DBROWOPTIONS[], DBREFCOUNT[],
                             DBROWSTATUS[]) override;
    STDMETHODIMP RestartPosition(HCHAPTER) override;

    STDMETHODIMP AddRefAccessor(HACCESSOR, DBREFCOUNT*) override { return E_NOTIMPL; }
    STDMETHODIMP CreateAccessor(DBACCESSORFLAGS dwFlags, DBCOUNTITEM cBindings, const DBBINDING rgBindings[],
                                DBLENGTH cbRowSize, HACCESSOR* phAccessor, DBBINDSTATUS rgStatus[]) override;
    STDMETHODIMP GetBindings(HACCESSOR, DBACCESSORFLAGS*, DBCOUNTITEM*, DBBINDING**) override { return E_NOTIMPL; }
    STDMETHODIMP ReleaseAccessor(HACCESSOR hAccessor, DBREFCOUNT* pcRefCount) override;

    STDMETHODIMP DeleteRows(HCHAPTER, DBCOUNTITEM cRows, const HROW rghRows[], DBROWSTATUS rgRowStatus[]) override;
    STDMETHODIMP SetData(HROW hRow, HACCESSOR hAccessor, void* pData) override;
    STDMETHODIMP InsertRow(HCHAPTER, HACCESSOR hAccessor, void* pData, HROW* phRow) override;

    STDMETHODIMP GetColumnInfo(DBORDINAL* pcColumns, DBCOLUMNINFO** prgInfo, OLECHAR** ppStringsBuffer) override;
    STDMETHODIMP MapColumnIDs(DBORDINAL, const DBID[], DBORDINAL[]) override { return E_NOTIMPL; }

    ULONG References() const { return m_cRef; }
    const FakeCounts& Counts() const { return m_counts; }
    int OpenAccessors() const { return m_counts.accessorsCreated - m_counts.accessorsReleased; }
    int HeldRows() const { return m_counts.rowsFetched + m_counts.rowAddRefs - m_counts.rowsReleased; }
    const std::vector<FakeRow>& Rows() const { return m_rows; }
    // The last binding row size handed to CreateAccessor.
    DBLENGTH LastRowSize() const { return m_lastRowSize; }

private:
    bool ValidRow(HROW hRow) const;
    HRESULT Write(size_t iRow, HACCESSOR hAccessor, const void* pData);

    ULONG m_cRef = 1;
    std::vector<FakeColumn> m_columns;
    std::vector<FakeRow> m_rows;
    bool m_bChangeable;
    LONG m_position = 0;  // rows before the next fetch position
    std::map<HACCESSOR, std::vector<DBBINDING>> m_accessors;
    HACCESSOR m_nextAccessor = 1;
    std::map<HROW, int> m_heldRows;  // handle (row index + 1) to its count
    FakeCounts m_counts;
    DBLENGTH m_lastRowSize = 0;
};

// A session whose OpenRowset hands out one rowset, or fails with DB_E_NOTABLE for
// any other name; it keeps what it was asked.
class FakeSession : public IOpenRowset {
public:
    FakeSession(const wchar_t* szTable, FakeRowset* pRowset) : m_table(szTable), m_pRowset(pRowset) {}

    STDMETHODIMP QueryInterface(REFIID iid, void** ppv) override;
    STDMETHODIMP_(ULONG) AddRef() override { return ++m_cRef; }
    STDMETHODIMP_(ULONG) Release() override { return --m_cRef; }
    STDMETHODIMP OpenRowset(IUnknown* pUnkOuter, DBID* pTableID, DBID* pIndexID, REFIID riid, ULONG cPropertySets,
                            DBPROPSET rgPropertySets[], IUnknown** ppRowset) override;

    ULONG References() const { return m_cRef; }
    ULONG LastPropertySetCount() const { return m_cLastPropSets; }
    DBPROPSET* LastPropertySets() const { return m_pLastPropSets; }
    std::wstring LastName() const { return m_lastName; }

private:
    ULONG m_cRef = 1;
    std::wstring m_table;
    FakeRowset* m_pRowset;
    ULONG m_cLastPropSets = 0;
    DBPROPSET* m_pLastPropSets = nullptr;
    std::wstring m_lastName;
};

}  // namespace tables_test
