// An initialised OLE DB data source object.
#pragma once

#include "InterfacePtr.h"

class CDataSource {
public:
    // Creates the provider's data source in process, sets the property sets on it
    // (a count of 0 with an array counts as 1) and initialises it.
    HRESULT Open(const CLSID& clsid, DBPROPSET* pPropSets = nullptr, ULONG cPropSets = 1) {
        Close();
        CInterfacePtr<IDBInitialize> init;
        HRESULT hr = CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IDBInitialize,
                                      reinterpret_cast<void**>(init.ReleaseAndGetAddressOf()));
        if (FAILED(hr)) return hr;
        if (pPropSets) {
            CInterfacePtr<IDBProperties> props;
            hr = init.QueryInterface(IID_IDBProperties, props);
            if (FAILED(hr)) return hr;
            hr = props->SetProperties(cPropSets ? cPropSets : 1, pPropSets);
            if (FAILED(hr)) return hr;
        }
        return Initialize(init);
    }

    HRESULT Open(const wchar_t* szProgID, DBPROPSET* pPropSets = nullptr, ULONG cPropSets = 1) {
        CLSID clsid;
        HRESULT hr = CLSIDFromProgID(szProgID, &clsid);
        if (FAILED(hr)) return hr;
        return Open(clsid, pPropSets, cPropSets);
    }

    // "Provider=...;Data Source=..." through the platform's service components.
    HRESULT OpenFromInitializationString(const wchar_t* szInitString) {
        Close();
        CInterfacePtr<IDataInitialize> services;
        HRESULT hr = CoCreateInstance(CLSID_MSDAINITIALIZE, nullptr, CLSCTX_INPROC_SERVER, IID_IDataInitialize,
                                      reinterpret_cast<void**>(services.ReleaseAndGetAddressOf()));
        if (FAILED(hr)) return hr;
        CInterfacePtr<IUnknown> source;
        hr = services->GetDataSource(nullptr, CLSCTX_INPROC_SERVER, szInitString, IID_IDBInitialize,
                                     source.ReleaseAndGetAddressOf());
        if (FAILED(hr)) return hr;
        CInterfacePtr<IDBInitialize> init;
        hr = source.QueryInterface(IID_IDBInitialize, init);
        if (FAILED(hr)) return hr;
        return Initialize(init);
    }

    void Close() { m_spInit.Release(); }

    CInterfacePtr<IDBInitialize> m_spInit;

private:
    HRESULT Initialize(const CInterfacePtr<IDBInitialize>& init) {
        HRESULT hr = init->Initialize();
        if (SUCCEEDED(hr)) m_spInit = init;
        return hr;
    }
};
