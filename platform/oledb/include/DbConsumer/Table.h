// A table opened by name or identifier through the session's IOpenRowset.
#pragma once

#include "AccessorRowset.h"
#include "Session.h"

template <class TAccessor, class TRowset = CRowset>
class CTable : public CAccessorRowset<TAccessor, TRowset> {
public:
    HRESULT Open(const CSession& session, const wchar_t* szTableName, DBPROPSET* pPropSets = nullptr,
                 ULONG cPropSets = 0) {
        if (!szTableName) {
            this->Close();
            return E_INVALIDARG;
        }
        DBID id = {};
        id.eKind = DBKIND_NAME;
        id.uName.pwszName = const_cast<wchar_t*>(szTableName);
        return Open(session, id, pPropSets, cPropSets);
    }

    // The name is taken in the system's ANSI code page.
    HRESULT Open(const CSession& session, const char* szTableName, DBPROPSET* pPropSets = nullptr,
                 ULONG cPropSets = 0) {
        if (!szTableName) return Open(session, static_cast<const wchar_t*>(nullptr), pPropSets, cPropSets);
        CString name(szTableName);
        return Open(session, static_cast<const wchar_t*>(name), pPropSets, cPropSets);
    }

    // An array with a count of 0 passes one property set. The caller's sets go to
    // the provider as they are. An open table is closed first.
    HRESULT Open(const CSession& session, DBID& id, DBPROPSET* pPropSets = nullptr, ULONG cPropSets = 0) {
        this->Close();
        if (!session.m_spOpenRowset) return E_FAIL;
        if (pPropSets && cPropSets == 0) cPropSets = 1;
        HRESULT hr = session.m_spOpenRowset->OpenRowset(
            nullptr, &id, nullptr, IID_IRowset, cPropSets, pPropSets,
            reinterpret_cast<IUnknown**>(this->m_spRowset.ReleaseAndGetAddressOf()));
        return this->Opened(hr);
    }
};
