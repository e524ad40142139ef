// CDynamicAccessor: an accessor that binds every column the rowset has, as the
// rowset describes them, so that a program can read columns it knows only at run
// time. Columns are numbered by ordinal: 1 is the first, 0 the bookmark (if any).
#pragma once

#include "Accessor.h"
#include "RowsetXml.h"

#include <cwchar>
#include <new>

// Asks a rowset for its column descriptions, lays out one row buffer from them and creates one
// accessor over it, then serves values, lengths and statuses from that buffer by ordinal or name.
// The getters find nothing until BindColumns has succeeded, and each new call drops the earlier
// columns and buffer first. Names are turned into ordinals; an ordinal is then looked up in the
// column descriptions (name, flags) or in the bindings (type, value, length, status), so a skipped
// column is known only to the first group. Only DBBLOBHANDLING_SKIP changes the layout; the other
// two settings act alike.
enum DBBLOBHANDLINGENUM { DBBLOBHANDLING_DEFAULT, DBBLOBHANDLING_NOSTREAMS, DBBLOBHANDLING_SKIP };

class CDynamicAccessor : public CAccessorBase {
public:
    // A long column (DBCOLUMNFLAGS_ISLONG, or one of unknown width) is bound with
    // nBlobSize bytes and reads cut to that with DBSTATUS_S_TRUNCATED; with
    // DBBLOBHANDLING_SKIP it is not bound at all.
    explicit CDynamicAccessor(DBBLOBHANDLINGENUM eBlobHandling = DBBLOBHANDLING_DEFAULT, DBLENGTH nBlobSize = 8000)
        : m_eBlobHandling(eBlobHandling), m_nBlobSize(nBlobSize) {}
    // Copies the two settings only. The column, binding and buffer pointers declared here start
    // out null, because both destructors would otherwise free the same memory.
    CDynamicAccessor(const CDynamicAccessor& other) noexcept
        : CAccessorBase(other), m_eBlobHandling(other.m_eBlobHandling), m_nBlobSize(other.m_nBlobSize) {}
    // Changes nothing: the target keeps its own settings, bindings and buffer.
    CDynamicAccessor& operator=(const CDynamicAccessor&) noexcept { return *this; }
    ~CDynamicAccessor() { FreeColumns(); }

    // This and the size limit are read while the row is laid out, so a change shows only after the
    // next BindColumns.
    void SetBlobHandling(DBBLOBHANDLINGENUM eBlobHandling) noexcept { m_eBlobHandling = eBlobHandling; }
    void SetBlobSizeLimit(DBLENGTH nBlobSize) noexcept { m_nBlobSize = nBlobSize; }

    // The steps depend on each other: the layout needs the column descriptions, and the accessor
    // needs the finished bindings and row size. Each step runs only if the one before succeeded,
    // and the first failure code is returned.
    HRESULT BindColumns(IUnknown* pUnk) {
        ReleaseAccessors(pUnk);
        FreeColumns();
        CInterfacePtr<IColumnsInfo> info;
        HRESULT hr = CInterfacePtr<IUnknown>(pUnk).QueryInterface(IID_IColumnsInfo, info);
        // The provider allocates both blocks and the caller must free them. The names in the
        // descriptions point into the strings buffer, so the two have to live equally long.
        if (SUCCEEDED(hr)) hr = info->GetColumnInfo(&m_nColumns, &m_pColumnInfo, &m_pStringsBuffer);
        if (SUCCEEDED(hr)) hr = Layout();
        if (SUCCEEDED(hr)) hr = AllocateAccessorMemory(1);
        if (SUCCEEDED(hr)) {
            m_pAccessorInfo[0].bAutoAccessor = true;
            hr = CreateRowAccessor(pUnk, m_cBindings, m_pBindings, m_cbRow, &m_pAccessorInfo[0].hAccessor);
        }
        // A failure part way leaves no half-bound state: column and binding counts go back to 0,
        // so later lookups return null or false.
        if (FAILED(hr)) {
            ReleaseAccessors(pUnk);
            FreeColumns();
        }
        return hr;
    }
    // Zeroes the length and status words along with the values, so a cleared column reads as
    // DBSTATUS_S_OK with length 0.
    void ClearRecordMemory() noexcept {
        if (m_pBuffer) std::memset(m_pBuffer, 0, m_cbRow);
    }
    void FreeRecordMemory(IRowset*) noexcept {}

    DBORDINAL GetColumnCount() const noexcept { return m_nColumns; }
    // Null when there is no such column.
    LPOLESTR GetColumnName(DBORDINAL nColumn) const noexcept {
        const DBCOLUMNINFO* c = Column(nColumn);
        return c ? c->pwszName : nullptr;
    }
    // Answers from the binding, so it returns false for a skipped column, for which GetColumnFlags
    // still succeeds. On false the output is left untouched.
    bool GetColumnType(DBORDINAL nColumn, DBTYPE* pType) const noexcept {
        const DBBINDING* b = Binding(nColumn);
        if (b) *pType = b->wType;
        return b != nullptr;
    }
    bool GetColumnFlags(DBORDINAL nColumn, DBCOLUMNFLAGS* pFlags) const noexcept {
        const DBCOLUMNINFO* c = Column(nColumn);
        if (c) *pFlags = c->dwFlags;
        return c != nullptr;
    }
    // The column's ordinal by its name, compared without regard to case.
    bool GetOrdinal(LPCWSTR pColumnName, DBORDINAL* pOrdinal) const noexcept {
        // The first match wins when names repeat; later columns of that name can be reached by
        // ordinal only. A null name ends the loop at once.
        for (DBORDINAL i = 0; pColumnName && i < m_nColumns; ++i) {
            if (m_pColumnInfo[i].pwszName && _wcsicmp(m_pColumnInfo[i].pwszName, pColumnName) == 0) {
                *pOrdinal = m_pColumnInfo[i].iOrdinal;
                return true;
            }
        }
        return false;
    }

    // The column's value in the row buffer; null when the column is not bound.
    void* GetValue(DBORDINAL nColumn) const noexcept {
        const DBBINDING* b = Binding(nColumn);
        // The pointer goes into the shared row buffer, so it is valid only until the next
        // BindColumns or the end of this object. The column's status is not looked at.
        return b ? m_pBuffer + b->obValue : nullptr;
    }
    void* GetValue(LPCWSTR pColumnName) const noexcept {
        DBORDINAL n;
        return GetOrdinal(pColumnName, &n) ? GetValue(n) : nullptr;
    }
    // Copies the value out; false when the column is not bound or narrower than ctype.
    template <class ctype>
    bool GetValue(DBORDINAL nColumn, ctype* pData) const noexcept {
        const DBBINDING* b = Binding(nColumn);
        // Only the size is compared, not the type, and the bytes are copied unconverted. A 4-byte
        // column refuses an 8-byte ctype but gives its first two bytes to a 2-byte one.
        if (!b || b->cbMaxLen < sizeof(ctype)) return false;
        std::memcpy(pData, m_pBuffer + b->obValue, sizeof(ctype));
        return true;
    }
    template <class ctype>
    bool GetValue(LPCWSTR pColumnName, ctype* pData) const noexcept {
        DBORDINAL n;
        return GetOrdinal(pColumnName, &n) && GetValue(n, pData);
    }
    template <class ctype>
    bool SetValue(DBORDINAL nColumn, const ctype& data) noexcept {
        // Writes the value bytes only; length and status keep what they held and are set through
        // SetLength and SetStatus.
        const DBBINDING* b = Binding(nColumn);
        if (!b || b->cbMaxLen < sizeof(ctype)) return false;
        std::memcpy(m_pBuffer + b->obValue, &data, sizeof(ctype));
        return true;
    }

    bool GetLength(DBORDINAL nColumn, DBLENGTH* pLength) const noexcept {
        return Get(nColumn, &DBBINDING::obLength, pLength);
    }
    bool SetLength(DBORDINAL nColumn, DBLENGTH nLength) noexcept { return Set(nColumn, &DBBINDING::obLength, nLength); }
    bool GetStatus(DBORDINAL nColumn, DBSTATUS* pStatus) const noexcept {
        return Get(nColumn, &DBBINDING::obStatus, pStatus);
    }
    bool SetStatus(DBORDINAL nColumn, DBSTATUS status) noexcept { return Set(nColumn, &DBBINDING::obStatus, status); }

private:
    const DBCOLUMNINFO* Column(DBORDINAL nColumn) const noexcept {
        for (DBORDINAL i = 0; i < m_nColumns; ++i)
            if (m_pColumnInfo[i].iOrdinal == nColumn) return &m_pColumnInfo[i];
        return nullptr;
    }
    const DBBINDING* Binding(DBORDINAL nColumn) const noexcept {
        for (DBCOUNTITEM i = 0; i < m_cBindings; ++i)
            if (m_pBindings[i].iOrdinal == nColumn) return &m_pBindings[i];
        return nullptr;
    }
    // Shared by length and status: part names the DBBINDING member that holds the offset of the
    // word wanted, and T sets how many bytes are copied.
    template <class T>
    bool Get(DBORDINAL nColumn, DBBYTEOFFSET DBBINDING::*part, T* pValue) const noexcept {
        const DBBINDING* b = Binding(nColumn);
        if (b) std::memcpy(pValue, m_pBuffer + b->*part, sizeof(T));
        return b != nullptr;
    }
    template <class T>
    bool Set(DBORDINAL nColumn, DBBYTEOFFSET DBBINDING::*part, T value) noexcept {
        const DBBINDING* b = Binding(nColumn);
        if (b) std::memcpy(m_pBuffer + b->*part, &value, sizeof(T));
        return b != nullptr;
    }

    // The width a column is bound with: its size, with room for a text's null.
    DBLENGTH ValueWidth(const DBCOLUMNINFO& c) const noexcept {
        // A size of 0 or one above the limit counts as long even without the flag. This also keeps
        // the huge value used for an unknown width out of the sums below.
        bool isLong = (c.dwFlags & DBCOLUMNFLAGS_ISLONG) || c.ulColumnSize == 0 || c.ulColumnSize > m_nBlobSize;
        switch (c.wType) {
        // ulColumnSize counts characters: 50 gives (50 + 1) * 2 = 102 bytes here, 51 for
        // DBTYPE_STR and 50 for DBTYPE_BYTES, which has no terminator.
        case DBTYPE_WSTR: return isLong ? m_nBlobSize : (c.ulColumnSize + 1) * sizeof(wchar_t);
        case DBTYPE_STR: return isLong ? m_nBlobSize : c.ulColumnSize + 1;
        case DBTYPE_BYTES: return isLong ? m_nBlobSize : c.ulColumnSize;
        default: return c.ulColumnSize ? c.ulColumnSize : sizeof(VARIANT);
        }
    }
    // Goes by the flag alone: a column that is long only by its size is still bound, at the
    // limited width.
    bool IsSkipped(const DBCOLUMNINFO& c) const noexcept {
        return m_eBlobHandling == DBBLOBHANDLING_SKIP && (c.dwFlags & DBCOLUMNFLAGS_ISLONG);
    }

    // Each bound column: value, then its length and status words, each on 8 bytes.
    HRESULT Layout() {
        // Sized for every column, although skipped ones leave the tail unused. The count starts at
        // 0 because FreeColumns ran before.
        m_pBindings = new (std::nothrow) DBBINDING[m_nColumns ? m_nColumns : 1];
        if (!m_pBindings) return E_OUTOFMEMORY;
        DBBYTEOFFSET offset = 0;
        for (DBORDINAL i = 0; i < m_nColumns; ++i) {
            const DBCOLUMNINFO& c = m_pColumnInfo[i];
            if (IsSkipped(c)) continue;
            DBLENGTH width = ValueWidth(c);
            DBBINDING b = CColumnBufferLayout::Binding(c.iOrdinal, c.wType, width);
            b.bPrecision = c.bPrecision;
            b.bScale = c.bScale;
            b.obValue = offset;
            // Rounds up to a multiple of 8: a width of 102 at offset 0 puts the length at 104, the
            // status at 112 and the next column at 120.
            offset += (width + 7) & ~static_cast<DBLENGTH>(7);
            b.obLength = offset;
            b.obStatus = offset + 8;
            offset += 16;
            m_pBindings[m_cBindings++] = b;
        }
        m_cbRow = offset;
        // The trailing parentheses zero the buffer. With nothing bound it still gets one byte, so
        // the pointer is not null.
        m_pOwnBuffer = new (std::nothrow) BYTE[offset ? offset : 1]();
        if (!m_pOwnBuffer) return E_OUTOFMEMORY;
        m_pBuffer = m_pOwnBuffer;
        return S_OK;
    }

    // Works on an object that was never bound, as each of the frees accepts null, and can be
    // repeated because all pointers and counts are reset. The accessor handle is not touched;
    // BindColumns releases it beforehand.
    void FreeColumns() noexcept {
        CoTaskMemFree(m_pColumnInfo);
        CoTaskMemFree(m_pStringsBuffer);
        delete[] m_pBindings;
        delete[] m_pOwnBuffer;
        m_pColumnInfo = nullptr;
        m_pStringsBuffer = nullptr;
        m_pBindings = nullptr;
        m_pOwnBuffer = nullptr;
        m_pBuffer = nullptr;
        m_nColumns = 0;
        m_cBindings = 0;
        m_cbRow = 0;
    }

    DBBLOBHANDLINGENUM m_eBlobHandling;
    DBLENGTH m_nBlobSize;
    DBORDINAL m_nColumns = 0;
    DBCOLUMNINFO* m_pColumnInfo = nullptr;
    // Holds the text that pwszName in m_pColumnInfo points to.
    OLECHAR* m_pStringsBuffer = nullptr;
    DBBINDING* m_pBindings = nullptr;
    // Smaller than m_nColumns when columns are skipped, so an index into m_pBindings is not an
    // index into m_pColumnInfo.
    DBCOUNTITEM m_cBindings = 0;
    DBLENGTH m_cbRow = 0;
    // The owning pointer to the row; m_pBuffer is set to the same address and must be cleared with
    // it.
    BYTE* m_pOwnBuffer = nullptr;
};
