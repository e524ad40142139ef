// A rowset together with the accessor it fills: the record buffer and the cursor
// in one object. The cursor fills only this object's own accessor.
//
// Copies: the accessor part (the record) is copied; the cursor part never is. A
// copy-constructed object starts closed, with no rowset, row handle or accessor
// handle of its own; an assigned-to object keeps its own cursor, open or closed, and
// only takes the record. So every interface, row handle and accessor handle has one
// owner and is released once.
#pragma once

#include "Rowset.h"

template <class TAccessor, class TRowset = CRowset>
class CAccessorRowset : public TAccessor, public TRowset {
public:
    CAccessorRowset() { TRowset::SetAccessor(this); }
    CAccessorRowset(const CAccessorRowset& other) : TAccessor(other), TRowset() { TRowset::SetAccessor(this); }
    CAccessorRowset& operator=(const CAccessorRowset& other) {
        TAccessor::operator=(other);
        return *this;
    }
    ~CAccessorRowset() { Close(); }

    // With no rowset held, E_FAIL.
    HRESULT Bind() {
        if (!TRowset::m_spRowset) return E_FAIL;
        return TAccessor::BindColumns(TRowset::m_spRowset);
    }

    // Zeroes the record's values, releases the accessor handles, the current row
    // and the rowset's interfaces. A closed object stays as it is.
    void Close() {
        if (TRowset::m_spRowset) {
            TAccessor::ClearRecordMemory();
            TAccessor::ReleaseAccessors(TRowset::m_spRowset);
        }
        TRowset::Close();
    }

protected:
    // After the rowset was opened: keeps the change interface when the provider
    // offers one, then binds (unless told not to); on failure the object is closed again.
    HRESULT Opened(HRESULT hrOpen, bool bBind = true) {
        if (FAILED(hrOpen)) {
            TRowset::m_spRowset.Release();
            return hrOpen;
        }
        if (TRowset::m_spRowset) {
            CInterfacePtr<IRowsetChange> change;
            if (SUCCEEDED(TRowset::m_spRowset.QueryInterface(IID_IRowsetChange, change)))
                TRowset::m_spRowsetChange = change;
        }
        HRESULT hr = bBind ? Bind() : S_OK;
        if (FAILED(hr)) {
            Close();
            return hr;
        }
        return hrOpen;
    }
};
