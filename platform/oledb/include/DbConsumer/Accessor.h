// Accessors: the bookkeeping of accessor handles over a row buffer, the accessor
// built from a record's column bindings, and the accessor of a rowset bound to nothing.
#pragma once

#include "ColumnMap.h"

#include <cstddef>
#include <cstring>
#include <new>

// The accessor handles, their number and the buffer they read into and write from.
// Copies start empty: a handle belongs to the one object that created it.
class CAccessorBase {
public:
    CAccessorBase() noexcept = default;
    CAccessorBase(const CAccessorBase&) noexcept {}
    CAccessorBase& operator=(const CAccessorBase&) noexcept { return *this; }
    ~CAccessorBase() { FreeAccessorMemory(); }

    ULONG GetNumAccessors() const noexcept { return m_nAccessors; }
    HACCESSOR GetHAccessor(ULONG nAccessor) const noexcept {
        return nAccessor < m_nAccessors ? m_pAccessorInfo[nAccessor].hAccessor : DB_NULL_HACCESSOR;
    }
    bool IsAutoAccessor(ULONG nAccessor) const noexcept {
        return nAccessor < m_nAccessors && m_pAccessorInfo[nAccessor].bAutoAccessor;
    }
    BYTE* GetBuffer() const noexcept { return m_pBuffer; }

    // Releases every accessor handle through the object that created them, once.
    HRESULT ReleaseAccessors(IUnknown* pUnk) {
        HRESULT hr = S_OK;
        if (m_nAccessors && pUnk) {
            CInterfacePtr<IAccessor> accessor;
            hr = CInterfacePtr<IUnknown>(pUnk).QueryInterface(IID_IAccessor, accessor);
            for (ULONG i = 0; SUCCEEDED(hr) && i < m_nAccessors; ++i) {
                HACCESSOR& h = m_pAccessorInfo[i].hAccessor;
                if (h != DB_NULL_HACCESSOR) accessor->ReleaseAccessor(h, nullptr);
                h = DB_NULL_HACCESSOR;
            }
        }
        FreeAccessorMemory();
        return hr;
    }

protected:
    struct AccessorInfo {
        HACCESSOR hAccessor;
        bool bAutoAccessor;
    };

    HRESULT AllocateAccessorMemory(ULONG nAccessors) {
        FreeAccessorMemory();
        m_pAccessorInfo = new (std::nothrow) AccessorInfo[nAccessors];
        if (!m_pAccessorInfo) return E_OUTOFMEMORY;
        for (ULONG i = 0; i < nAccessors; ++i) m_pAccessorInfo[i] = AccessorInfo{DB_NULL_HACCESSOR, false};
        m_nAccessors = nAccessors;
        return S_OK;
    }

    void FreeAccessorMemory() noexcept {
        delete[] m_pAccessorInfo;
        m_pAccessorInfo = nullptr;
        m_nAccessors = 0;
    }

    AccessorInfo* m_pAccessorInfo = nullptr;
    ULONG m_nAccessors = 0;
    BYTE* m_pBuffer = nullptr;
};

// Creates one row accessor for the given bindings; the handle is null on failure.
inline HRESULT CreateRowAccessor(IUnknown* pUnk, DBCOUNTITEM cBindings, const DBBINDING* pBindings, DBLENGTH cbRowSize,
                                 HACCESSOR* phAccessor) {
    *phAccessor = DB_NULL_HACCESSOR;
    CInterfacePtr<IAccessor> accessor;
    HRESULT hr = CInterfacePtr<IUnknown>(pUnk).QueryInterface(IID_IAccessor, accessor);
    if (FAILED(hr)) return hr;
    return accessor->CreateAccessor(DBACCESSOR_ROWDATA, cBindings, pBindings, cbRowSize, phAccessor, nullptr);
}

// The accessors of the record T's accessor map (one, automatic, for a column map),
// over the record T itself.
template <class T>
class CAccessor : public T, public CAccessorBase {
public:
    // Binding again first gives back the accessors of the previous binding.
    HRESULT BindColumns(IUnknown* pUnk) {
        ReleaseAccessors(pUnk);
        m_pBuffer = reinterpret_cast<BYTE*>(static_cast<T*>(this));
        ClearRecordMemory();
        ULONG nAccessors = T::AccessorMapSize();
        HRESULT hr = AllocateAccessorMemory(nAccessors);
        for (ULONG i = 0; SUCCEEDED(hr) && i < nAccessors; ++i) {
            DBCOUNTITEM cBindings = 0;
            const DBBINDING* pBindings = T::GetAccessorBindings(i, &cBindings, &m_pAccessorInfo[i].bAutoAccessor);
            hr = CreateRowAccessor(pUnk, cBindings, pBindings, sizeof(T), &m_pAccessorInfo[i].hAccessor);
        }
        if (FAILED(hr)) ReleaseAccessors(pUnk);
        return hr;
    }

    // Zeroes every bound value over its full width; status and length words stay.
    void ClearRecordMemory() noexcept {
        BYTE* pRecord = reinterpret_cast<BYTE*>(static_cast<T*>(this));
        for (ULONG i = 0; i < T::AccessorMapSize(); ++i) {
            DBCOUNTITEM cBindings = 0;
            const DBBINDING* pBindings = T::GetAccessorBindings(i, &cBindings, nullptr);
            for (DBCOUNTITEM k = 0; k < cBindings; ++k)
                std::memset(pRecord + pBindings[k].obValue, 0, pBindings[k].cbMaxLen);
        }
    }

    // The bindings are fixed-size values in client-owned memory: nothing is
    // allocated by the provider, so nothing is freed.
    void FreeRecordMemory(IRowset*) noexcept {}
};

// The accessor of a rowset that binds no columns, such as a command's result.
class CNoAccessor : public CAccessorBase {
public:
    HRESULT BindColumns(IUnknown*) noexcept { return S_OK; }
    void ClearRecordMemory() noexcept {}
    void FreeRecordMemory(IRowset*) noexcept {}
};
