// The cursor over an open rowset: moves, fetches, changes, deferred updates,
// bookmarks and positions, each through the interface of the OLE DB contract.
// Optional interfaces are asked for on each call; without them a call returns
// E_NOINTERFACE and changes nothing.
#pragma once

#include "Accessor.h"
#include "Bookmark.h"
#include "RowsetXml.h"

#include <cwchar>

class CRowset {
public:
    CRowset() noexcept = default;
    // A copy starts closed: the rowset, its row handle and accessors stay with their owner.
    CRowset(const CRowset&) noexcept {}
    CRowset& operator=(const CRowset&) noexcept { return *this; }
    ~CRowset() {
        Close();
        delete[] m_rghBlock;
    }

    // The accessor whose buffer every move and fetch fills.
    void SetAccessor(CAccessorBase* pAccessor) noexcept { m_pAccessor = pAccessor; }

    // Lets go of the current row, the change interface and the rowset.
    void Close() noexcept {
        ReleaseRows();
        m_spRowsetChange.Release();
        m_spRowset.Release();
    }

    // One more reference on each row handle of the last fetch.
    HRESULT AddRefRows() noexcept {
        if (!m_spRowset || m_cBlockRows == 0) return E_FAIL;
        return m_spRowset->AddRefRows(m_cBlockRows, Block(), nullptr, nullptr);
    }
    // Releases the row handles of the last fetch once and forgets them.
    HRESULT ReleaseRows() noexcept {
        DBCOUNTITEM cRows = m_cBlockRows;
        HROW hSingle = m_hRow;  // the block itself when it holds one row
        HROW* phRows = m_rghBlock ? m_rghBlock : &hSingle;
        m_cBlockRows = 0;
        m_iBlockRow = 0;
        m_hRow = DB_NULL_HROW;
        if (!m_spRowset || cRows == 0) return S_OK;
        return m_spRowset->ReleaseRows(cRows, phRows, nullptr, nullptr, nullptr);
    }

    HRESULT MoveFirst() {
        HRESULT hr = Restart();
        return FAILED(hr) ? hr : Fetch(0, BlockSize());
    }
    HRESULT MoveLast() {
        HRESULT hr = Restart();
        return FAILED(hr) ? hr : Fetch(-1, 1);
    }
    HRESULT MoveNext() {
        if (m_iBlockRow + 1 < m_cBlockRows) return StepInBlock(+1);
        return Fetch(0, BlockSize());
    }
    // Skips lSkip rows after the current one, then fetches one row forwards or backwards.
    HRESULT MoveNext(LONG lSkip, bool bForward) { return Fetch(lSkip - RowsAfterCurrent(), bForward ? 1 : -1); }
    // The fetch position lies after the rows of the last fetch: back over them and the
    // one before the current row.
    HRESULT MovePrev() {
        if (m_iBlockRow > 0) return StepInBlock(-1);
        return Fetch(-RowsAfterCurrent() - 2, 1);
    }

    // The row lSkip rows away from the bookmarked one.
    HRESULT MoveToBookmark(const CBookmarkBase& bookmark, LONG lSkip = 0) {
        CInterfacePtr<IRowsetLocate> locate;
        HRESULT hr = m_spRowset.QueryInterface(IID_IRowsetLocate, locate);
        if (FAILED(hr)) return hr;
        ReleaseRows();
        DBCOUNTITEM cRows = 0;
        HROW* phRow = Block();
        hr = locate->GetRowsAt(0, DB_NULL_HCHAPTER, bookmark.GetSize(), bookmark.GetBuffer(), lSkip, 1, &cRows, &phRow);
        return Arrived(hr, cRows);
    }

    // The row at nNumerator / nDenominator of the rowset.
    HRESULT MoveToRatio(ULONG nNumerator, ULONG nDenominator, bool bForward = true) {
        CInterfacePtr<IRowsetScroll> scroll;
        HRESULT hr = m_spRowset.QueryInterface(IID_IRowsetScroll, scroll);
        if (FAILED(hr)) return hr;
        ReleaseRows();
        DBCOUNTITEM cRows = 0;
        HROW* phRow = Block();
        hr = scroll->GetRowsAtRatio(0, DB_NULL_HCHAPTER, nNumerator, nDenominator, bForward ? 1 : -1, &cRows, &phRow);
        return Arrived(hr, cRows);
    }

    // The next row whose column iColumn compares as op asks with the value of type
    // wType and cbValue bytes (a text without its terminator). Without a bookmark the
    // search begins after the current row; with one it begins at the bookmarked row,
    // or just after it when bSkipCurrent is set.
    HRESULT FindNextRow(DBORDINAL iColumn, DBCOMPAREOP op, const void* pValue, DBTYPE wType, DBLENGTH cbValue,
                        bool bSkipCurrent = true, const CBookmarkBase* pBookmark = nullptr) {
        CInterfacePtr<IRowsetFind> find;
        HRESULT hr = m_spRowset.QueryInterface(IID_IRowsetFind, find);
        if (FAILED(hr)) return hr;
        CFindValue value(iColumn, pValue, wType, cbValue);
        if (!value.IsValid()) return E_OUTOFMEMORY;
        HACCESSOR hAccessor = DB_NULL_HACCESSOR;
        hr = CreateRowAccessor(m_spRowset, 1, &value.Binding(), 0, &hAccessor);
        if (FAILED(hr)) return hr;
        ReleaseRows();
        DBCOUNTITEM cRows = 0;
        HROW* phRow = Block();
        hr = find->FindNextRow(DB_NULL_HCHAPTER, hAccessor, value.Buffer(), op, pBookmark ? pBookmark->GetSize() : 0,
                               pBookmark ? pBookmark->GetBuffer() : nullptr, pBookmark && bSkipCurrent ? 1 : 0, 1,
                               &cRows, &phRow);
        ReleaseAccessor(hAccessor);
        return Arrived(hr, cRows);
    }

    // The same in the templates' documented form, on column 1: nLength is the size of
    // the value's buffer (a text may end before it, at its null); the precision and
    // scale are those of a DBTYPE_NUMERIC or DBTYPE_DECIMAL value, which the
    // comparison takes from the value itself.
    HRESULT FindNextRow(DBCOMPAREOP op, BYTE* pData, DBTYPE wType, DBLENGTH nLength, BYTE /*bPrecision*/,
                        BYTE /*bScale*/, BOOL bSkipCurrent = TRUE, CBookmarkBase* pBookmark = nullptr) {
        DBLENGTH cbValue = nLength;
        if (pData && wType == DBTYPE_WSTR)
            cbValue = wcsnlen(reinterpret_cast<const wchar_t*>(pData), nLength / sizeof(wchar_t)) * sizeof(wchar_t);
        else if (pData && wType == DBTYPE_STR) cbValue = strnlen(reinterpret_cast<const char*>(pData), nLength);
        return FindNextRow(1, op, pData, wType, cbValue, bSkipCurrent != FALSE, pBookmark);
    }

    // Every accessor, into the record.
    HRESULT GetData() {
        HRESULT hr = S_OK;
        for (ULONG i = 0; SUCCEEDED(hr) && i < AccessorCount(); ++i) hr = GetData(static_cast<int>(i));
        return hr;
    }
    HRESULT GetData(int nAccessor) { return GetDataHere(nAccessor, m_pAccessor ? m_pAccessor->GetBuffer() : nullptr); }
    HRESULT GetDataHere(void* pBuffer) {
        HRESULT hr = S_OK;
        for (ULONG i = 0; SUCCEEDED(hr) && i < AccessorCount(); ++i) hr = GetDataHere(static_cast<int>(i), pBuffer);
        return hr;
    }
    HRESULT GetDataHere(int nAccessor, void* pBuffer) {
        HACCESSOR hAccessor;
        HRESULT hr = Accessor(nAccessor, &hAccessor);
        if (FAILED(hr)) return hr;
        return m_spRowset->GetData(m_hRow, hAccessor, pBuffer);
    }

    // The current row as it was before the deferred changes not yet sent.
    HRESULT GetOriginalData() {
        CInterfacePtr<IRowsetUpdate> update;
        HRESULT hr = m_spRowset.QueryInterface(IID_IRowsetUpdate, update);
        for (ULONG i = 0; SUCCEEDED(hr) && i < AccessorCount(); ++i)
            hr = update->GetOriginalData(m_hRow, m_pAccessor->GetHAccessor(i), m_pAccessor->GetBuffer());
        return hr;
    }

    HRESULT SetData() {
        HRESULT hr = m_spRowsetChange ? S_OK : E_NOINTERFACE;
        for (ULONG i = 0; SUCCEEDED(hr) && i < AccessorCount(); ++i) hr = SetData(static_cast<int>(i));
        return hr;
    }
    HRESULT SetData(int nAccessor) {
        if (!m_spRowsetChange) return E_NOINTERFACE;
        HACCESSOR hAccessor;
        HRESULT hr = Accessor(nAccessor, &hAccessor);
        if (FAILED(hr)) return hr;
        return m_spRowsetChange->SetData(m_hRow, hAccessor, m_pAccessor->GetBuffer());
    }

    // Inserts the record as a new row; with bGetRow the new row becomes the current row.
    HRESULT Insert(int nAccessor = 0, bool bGetRow = false) {
        if (!m_spRowsetChange) return E_NOINTERFACE;
        HACCESSOR hAccessor;
        HRESULT hr = Accessor(nAccessor, &hAccessor);
        if (FAILED(hr)) return hr;
        if (!bGetRow)
            return m_spRowsetChange->InsertRow(DB_NULL_HCHAPTER, hAccessor, m_pAccessor->GetBuffer(), nullptr);
        ReleaseRows();
        HROW hRow = DB_NULL_HROW;
        hr = m_spRowsetChange->InsertRow(DB_NULL_HCHAPTER, hAccessor, m_pAccessor->GetBuffer(), &hRow);
        if (SUCCEEDED(hr)) {
            *Block() = hRow;
            m_cBlockRows = 1;
            m_hRow = hRow;
        }
        return hr;
    }

    // Deletes the current row; its handle stays current until the next move.
    HRESULT Delete() {
        if (!m_spRowsetChange) return E_NOINTERFACE;
        DBROWSTATUS status = DBROWSTATUS_S_OK;
        return m_spRowsetChange->DeleteRows(DB_NULL_HCHAPTER, 1, &m_hRow, &status);
    }

    // Deferred changes of the current row, or of all rows. Arrays returned through
    // the out-parameters belong to the caller, as the interface says.
    HRESULT Update(DBCOUNTITEM* pcRows = nullptr, HROW** ppRows = nullptr, DBROWSTATUS** ppStatus = nullptr) {
        CInterfacePtr<IRowsetUpdate> update;
        HRESULT hr = m_spRowset.QueryInterface(IID_IRowsetUpdate, update);
        if (FAILED(hr)) return hr;
        return update->Update(DB_NULL_HCHAPTER, 1, &m_hRow, pcRows, ppRows, ppStatus);
    }
    HRESULT UpdateAll(DBCOUNTITEM* pcRows = nullptr, HROW** ppRows = nullptr, DBROWSTATUS** ppStatus = nullptr) {
        CInterfacePtr<IRowsetUpdate> update;
        HRESULT hr = m_spRowset.QueryInterface(IID_IRowsetUpdate, update);
        if (FAILED(hr)) return hr;
        return update->Update(DB_NULL_HCHAPTER, 0, nullptr, pcRows, ppRows, ppStatus);
    }
    HRESULT Undo(DBCOUNTITEM* pcRows = nullptr, HROW** ppRows = nullptr, DBROWSTATUS** ppStatus = nullptr) {
        CInterfacePtr<IRowsetUpdate> update;
        HRESULT hr = m_spRowset.QueryInterface(IID_IRowsetUpdate, update);
        if (FAILED(hr)) return hr;
        return update->Undo(DB_NULL_HCHAPTER, 1, &m_hRow, pcRows, ppRows, ppStatus);
    }
    HRESULT GetRowStatus(DBPENDINGSTATUS* pStatus) {
        CInterfacePtr<IRowsetUpdate> update;
        HRESULT hr = m_spRowset.QueryInterface(IID_IRowsetUpdate, update);
        if (FAILED(hr)) return hr;
        return update->GetRowStatus(DB_NULL_HCHAPTER, 1, &m_hRow, pStatus);
    }

    // The current row's bookmark, from the bookmark column (ordinal 0), which the
    // rowset has when DBPROP_BOOKMARKS was asked for.
    HRESULT GetBookmark(CBookmarkBase* pBookmark) {
        if (!m_spRowset) return E_FAIL;
        CColumnReader reader(m_spRowset, 0);
        HRESULT hr = reader.Read(m_hRow, DBTYPE_BYTES);
        if (FAILED(hr)) return hr;
        if (reader.Status() != DBSTATUS_S_OK) return DB_E_BADBOOKMARK;
        DBLENGTH cbBookmark = reader.ValueLength();
        // A fixed-size bookmark smaller than the row's is the caller's buffer, not memory, running out.
        if (!pBookmark->Reserve(cbBookmark))
            return pBookmark->GetSize() ? HRESULT_FROM_WIN32(ERROR_INSUFFICIENT_BUFFER) : E_OUTOFMEMORY;
        std::memcpy(pBookmark->GetBuffer(), reader.Value(), cbBookmark);
        pBookmark->SetSize(cbBookmark);
        return S_OK;
    }

    HRESULT Compare(const CBookmarkBase& first, const CBookmarkBase& second, DBCOMPARE* pComparison) const {
        CInterfacePtr<IRowsetLocate> locate;
        HRESULT hr = m_spRowset.QueryInterface(IID_IRowsetLocate, locate);
        if (FAILED(hr)) return hr;
        return locate->Compare(DB_NULL_HCHAPTER, first.GetSize(), first.GetBuffer(), second.GetSize(),
                               second.GetBuffer(), pComparison);
    }
    // S_OK when hRow is the current row, S_FALSE when not.
    HRESULT IsSameRow(HROW hRow) const {
        CInterfacePtr<IRowsetIdentity> identity;
        HRESULT hr = m_spRowset.QueryInterface(IID_IRowsetIdentity, identity);
        if (FAILED(hr)) return hr;
        return identity->IsSameRow(m_hRow, hRow);
    }
    // The bookmarked row's position (1-based) and the row count; without a bookmark
    // only the count.
    HRESULT GetApproximatePosition(const CBookmarkBase* pBookmark, DBCOUNTITEM* pPosition, DBCOUNTITEM* pcRows) const {
        CInterfacePtr<IRowsetScroll> scroll;
        HRESULT hr = m_spRowset.QueryInterface(IID_IRowsetScroll, scroll);
        if (FAILED(hr)) return hr;
        return scroll->GetApproximatePosition(DB_NULL_HCHAPTER, pBookmark ? pBookmark->GetSize() : 0,
                                              pBookmark ? pBookmark->GetBuffer() : nullptr, pPosition, pcRows);
    }

    // The rowset's column descriptions; the arrays belong to the caller (CoTaskMemFree).
    HRESULT GetColumnInfo(DBORDINAL* pcColumns, DBCOLUMNINFO** ppInfo, OLECHAR** ppStrings) const {
        CInterfacePtr<IColumnsInfo> columns;
        HRESULT hr = m_spRowset.QueryInterface(IID_IColumnsInfo, columns);
        if (FAILED(hr)) return hr;
        return columns->GetColumnInfo(pcColumns, ppInfo, ppStrings);
    }

    // The column descriptions, or the current row, as XML.
    HRESULT GetXMLColumnInfo(CString& strOutput, bool bAppend = false) const {
        if (!bAppend) strOutput.Empty();
        return AppendXmlColumnInfo(m_spRowset, strOutput);
    }
    HRESULT GetXMLRow(CString& strOutput, bool bAppend = false) const {
        if (!bAppend) strOutput.Empty();
        return AppendXmlRow(m_spRowset, m_hRow, strOutput);
    }

    CInterfacePtr<IRowset> m_spRowset;
    CInterfacePtr<IRowsetChange> m_spRowsetChange;
    CAccessorBase* m_pAccessor = nullptr;
    HROW m_hRow = DB_NULL_HROW;

protected:
    // Rows that each forward fetch of MoveFirst and MoveNext asks for (1 unless a
    // bulk rowset sets more); the handles of a fetch stay held until the next one.
    void SetBlockSize(DBROWCOUNT nRows) {
        if (nRows < 1) nRows = 1;
        ReleaseRows();
        delete[] m_rghBlock;
        m_rghBlock = nRows > 1 ? new HROW[static_cast<size_t>(nRows)] : nullptr;
        m_nBlockSize = nRows;
    }
    DBROWCOUNT BlockSize() const noexcept { return m_nBlockSize; }

private:
    HROW* Block() noexcept { return m_rghBlock ? m_rghBlock : &m_hRow; }
    DBROWOFFSET RowsAfterCurrent() const noexcept {
        return m_cBlockRows ? static_cast<DBROWOFFSET>(m_cBlockRows - m_iBlockRow - 1) : 0;
    }
    HRESULT StepInBlock(int nStep) {
        m_iBlockRow = static_cast<DBCOUNTITEM>(static_cast<DBROWOFFSET>(m_iBlockRow) + nStep);
        m_hRow = Block()[m_iBlockRow];
        return FillRecord();
    }

    ULONG AccessorCount() const noexcept { return m_spRowset && m_pAccessor ? m_pAccessor->GetNumAccessors() : 0; }

    HRESULT Accessor(int nAccessor, HACCESSOR* phAccessor) const noexcept {
        if (!m_spRowset || !m_pAccessor) return E_FAIL;
        if (nAccessor < 0 || static_cast<ULONG>(nAccessor) >= m_pAccessor->GetNumAccessors())
            return DB_E_BADACCESSORHANDLE;
        *phAccessor = m_pAccessor->GetHAccessor(static_cast<ULONG>(nAccessor));
        return S_OK;
    }

    HRESULT Restart() {
        if (!m_spRowset) return E_FAIL;
        ReleaseRows();
        return m_spRowset->RestartPosition(DB_NULL_HCHAPTER);
    }

    HRESULT Fetch(DBROWOFFSET lSkip, DBROWCOUNT cRowsWanted) {
        if (!m_spRowset) return E_FAIL;
        ReleaseRows();
        DBCOUNTITEM cRows = 0;
        HROW* phRow = Block();
        HRESULT hr = m_spRowset->GetNextRows(DB_NULL_HCHAPTER, lSkip, cRowsWanted, &cRows, &phRow);
        return Arrived(hr, cRows);
    }

    // After a fetch into the block: the first row is current and fills the record
    // from the automatic accessors.
    HRESULT Arrived(HRESULT hr, DBCOUNTITEM cRows) {
        m_cBlockRows = cRows;
        m_iBlockRow = 0;
        if (cRows == 0) {
            m_hRow = DB_NULL_HROW;
            return FAILED(hr) ? hr : DB_S_ENDOFROWSET;
        }
        m_hRow = Block()[0];
        if (FAILED(hr)) return hr;
        return FillRecord();
    }

    HRESULT FillRecord() {
        HRESULT hr = S_OK;
        for (ULONG i = 0; SUCCEEDED(hr) && i < AccessorCount(); ++i)
            if (m_pAccessor->IsAutoAccessor(i)) hr = GetData(static_cast<int>(i));
        return hr;
    }

    HROW* m_rghBlock = nullptr;
    DBROWCOUNT m_nBlockSize = 1;
    DBCOUNTITEM m_cBlockRows = 0;
    DBCOUNTITEM m_iBlockRow = 0;

    void ReleaseAccessor(HACCESSOR hAccessor) {
        CInterfacePtr<IAccessor> accessor;
        if (SUCCEEDED(m_spRowset.QueryInterface(IID_IAccessor, accessor)))
            accessor->ReleaseAccessor(hAccessor, nullptr);
    }
};
