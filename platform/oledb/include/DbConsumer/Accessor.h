// Accessors: the bookkeeping of accessor handles over a row buffer, the accessor
// built from a record's column bindings, and the accessor of a rowset bound to nothing.
#pragma once

#include "InterfacePtr.h"

#include <cstddef>
#include <cstring>
#include <new>

// A record declares its bindings, in ordinal order, between these macros; each
// column is bound by ordinal with value, length and status into members of the record.
#define BEGIN_COLUMN_BINDINGS(Record)                                          \
    static const DBBINDING* GetColumnBindings(DBCOUNTITEM* pcBindings) {      \
        typedef Record BoundRecord;                                           \
        static const DBBINDING s_bindings[] = {
#define COLUMN_BINDING(ordinal, type, value, length, status)                  \
            {ordinal, offsetof(BoundRecord, value), offsetof(BoundRecord, length), \
             offsetof(BoundRecord, status), nullptr, nullptr, nullptr,        \
             DBPART_VALUE | DBPART_LENGTH | DBPART_STATUS, DBMEMOWNER_CLIENTOWNED, \
             DBPARAMIO_NOTPARAM, sizeof(static_cast<BoundRecord*>(nullptr)->value), 0, \
             type, 0, 0},
#define END_COLUMN_BINDINGS()                                                 \
        };                                                                    \
        *pcBindings = sizeof(s_bindings) / sizeof(s_bindings[0]);             \
        return s_bindings;                                                    \
    }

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
inline HRESULT CreateRowAccessor(IUnknown* pUnk, DBCOUNTITEM cBindings, const DBBINDING* pBindings,
                                 DBLENGTH cbRowSize, HACCESSOR* phAccessor) {
    *phAccessor = DB_NULL_HACCESSOR;
    CInterfacePtr<IAccessor> accessor;
    HRESULT hr = CInterfacePtr<IUnknown>(pUnk).QueryInterface(IID_IAccessor, accessor);
    if (FAILED(hr)) return hr;
    return accessor->CreateAccessor(DBACCESSOR_ROWDATA, cBindings, pBindings, cbRowSize, phAccessor, nullptr);
}

// One automatic accessor (number 0) over the record T itself, from T's column bindings.
template <class T>
class CAccessor : public T, public CAccessorBase {
public:
    // Binding again first gives back the accessor of the previous binding.
    HRESULT BindColumns(IUnknown* pUnk) {
        ReleaseAccessors(pUnk);
        DBCOUNTITEM cBindings = 0;
        const DBBINDING* pBindings = T::GetColumnBindings(&cBindings);
        m_pBuffer = reinterpret_cast<BYTE*>(static_cast<T*>(this));
        ClearRecordMemory();
        HRESULT hr = AllocateAccessorMemory(1);
        if (FAILED(hr)) return hr;
        m_pAccessorInfo[0].bAutoAccessor = true;
        hr = CreateRowAccessor(pUnk, cBindings, pBindings, sizeof(T), &m_pAccessorInfo[0].hAccessor);
        if (FAILED(hr)) FreeAccessorMemory();
        return hr;
    }

    // Zeroes every bound value over its full width; status and length words stay.
    void ClearRecordMemory() noexcept {
        DBCOUNTITEM cBindings = 0;
        const DBBINDING* pBindings = T::GetColumnBindings(&cBindings);
        BYTE* pRecord = reinterpret_cast<BYTE*>(static_cast<T*>(this));
        for (DBCOUNTITEM i = 0; i < cBindings; ++i)
            std::memset(pRecord + pBindings[i].obValue, 0, pBindings[i].cbMaxLen);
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
