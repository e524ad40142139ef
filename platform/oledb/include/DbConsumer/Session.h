// A session on an open data source, with local transactions.
#pragma once

#include "DataSource.h"

// Holds a session through its IOpenRowset interface, which CTable::Open uses directly to open
// tables. Open creates the session and may set properties on it; the transaction methods keep no
// state here and ask the same object for ITransactionLocal on each call, so a provider without
// that interface makes them return the query's error.
class CSession {
public:
    HRESULT Open(const CDataSource& source, DBPROPSET* pPropSets = nullptr, ULONG cPropSets = 0) {
        // The old session goes first, so a failed Open leaves the object closed, not on its former
        // session.
        Close();
        CInterfacePtr<IDBCreateSession> factory;
        HRESULT hr = source.m_spInit.QueryInterface(IID_IDBCreateSession, factory);
        if (FAILED(hr)) return hr;
        CInterfacePtr<IOpenRowset> opener;
        hr = factory->CreateSession(nullptr, IID_IOpenRowset,
                                    reinterpret_cast<IUnknown**>(opener.ReleaseAndGetAddressOf()));
        if (FAILED(hr)) return hr;
        if (pPropSets) {
            CInterfacePtr<ISessionProperties> props;
            hr = opener.QueryInterface(IID_ISessionProperties, props);
            if (FAILED(hr)) return hr;
            // An array passed with a count of 0 is taken as one property set.
            hr = props->SetProperties(cPropSets ? cPropSets : 1, pPropSets);
            if (FAILED(hr)) return hr;
        }
        // The member is set only after every step has succeeded; if the properties are refused,
        // the local pointer lets the new session go.
        m_spOpenRowset = opener;
        return hr;
    }

    // Only releases the interface, with no call to Commit or Abort.
    void Close() { m_spOpenRowset.Release(); }

    HRESULT StartTransaction(ISOLEVEL isoLevel = ISOLATIONLEVEL_READCOMMITTED, ULONG isoFlags = 0,
                             ITransactionOptions* pOtherOptions = nullptr, ULONG* pulTransactionLevel = nullptr) const {
        CInterfacePtr<ITransactionLocal> transaction;
        HRESULT hr = m_spOpenRowset.QueryInterface(IID_ITransactionLocal, transaction);
        if (FAILED(hr)) return hr;
        return transaction->StartTransaction(isoLevel, isoFlags, pOtherOptions, pulTransactionLevel);
    }

    HRESULT Commit(BOOL bRetaining = FALSE, DWORD grfTC = XACTTC_SYNC, DWORD grfRM = 0) const {
        CInterfacePtr<ITransactionLocal> transaction;
        HRESULT hr = m_spOpenRowset.QueryInterface(IID_ITransactionLocal, transaction);
        if (FAILED(hr)) return hr;
        return transaction->Commit(bRetaining, grfTC, grfRM);
    }

    HRESULT Abort(BOID* pboidReason = nullptr, BOOL bRetaining = FALSE, BOOL bAsync = FALSE) const {
        CInterfacePtr<ITransactionLocal> transaction;
        HRESULT hr = m_spOpenRowset.QueryInterface(IID_ITransactionLocal, transaction);
        if (FAILED(hr)) return hr;
        return transaction->Abort(pboidReason, bRetaining, bAsync);
    }

    CInterfacePtr<IOpenRowset> m_spOpenRowset;
};
