// An initialised OLE DB data source object.
#pragma once

#include "InterfacePtr.h"
#include "PropSet.h"

#include <afxstr.h>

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

    // The data source's name (DBPROP_INIT_DATASOURCE) with, when given, the user,
    // the password and a non-zero DBPROP_INIT_MODE.
    HRESULT Open(const CLSID& clsid, LPCTSTR pName, LPCTSTR pUserName = nullptr, LPCTSTR pPassword = nullptr,
                 long nInitMode = 0) {
        CDBPropSet set(DBPROPSET_DBINIT);
        if ((pName && !set.AddProperty(DBPROP_INIT_DATASOURCE, pName)) ||
            (pUserName && !set.AddProperty(DBPROP_AUTH_USERID, pUserName)) ||
            (pPassword && !set.AddProperty(DBPROP_AUTH_PASSWORD, pPassword)) ||
            (nInitMode && !set.AddProperty(DBPROP_INIT_MODE, nInitMode)))
            return E_OUTOFMEMORY;
        return Open(clsid, &set, 1);
    }

    // By ProgID, wide or narrow, with either kind of arguments.
    HRESULT Open(LPCWSTR szProgID, DBPROPSET* pPropSets = nullptr, ULONG cPropSets = 1) {
        return OpenProgID(szProgID, pPropSets, cPropSets);
    }
    HRESULT Open(LPCWSTR szProgID, LPCTSTR pName, LPCTSTR pUserName = nullptr, LPCTSTR pPassword = nullptr,
                 long nInitMode = 0) {
        return OpenProgID(szProgID, pName, pUserName, pPassword, nInitMode);
    }
    HRESULT Open(LPCSTR szProgID, DBPROPSET* pPropSets = nullptr, ULONG cPropSets = 1) {
        return OpenProgID(szProgID, pPropSets, cPropSets);
    }
    HRESULT Open(LPCSTR szProgID, LPCTSTR pName, LPCTSTR pUserName = nullptr, LPCTSTR pPassword = nullptr,
                 long nInitMode = 0) {
        return OpenProgID(szProgID, pName, pUserName, pPassword, nInitMode);
    }

    // Lets the user choose and set up the data source in the platform's data link
    // dialog; S_FALSE when the user cancels it.
    HRESULT Open(HWND hWnd = GetActiveWindow(), DBPROMPTOPTIONS dwPromptOptions = DBPROMPTOPTIONS_WIZARDSHEET) {
        Close();
        CInterfacePtr<IDBPromptInitialize> prompt;
        HRESULT hr = CoCreateInstance(CLSID_DataLinks, nullptr, CLSCTX_INPROC_SERVER, IID_IDBPromptInitialize,
                                      reinterpret_cast<void**>(prompt.ReleaseAndGetAddressOf()));
        if (FAILED(hr)) return hr;
        CInterfacePtr<IUnknown> source;
        hr = prompt->PromptDataSource(nullptr, hWnd, dwPromptOptions, 0, nullptr, nullptr, IID_IDBInitialize,
                                      source.ReleaseAndGetAddressOf());
        if (hr != S_OK) return hr == DB_E_CANCELED ? S_FALSE : hr;
        CInterfacePtr<IDBInitialize> init;
        hr = source.QueryInterface(IID_IDBInitialize, init);
        return FAILED(hr) ? hr : Initialize(init);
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
    static HRESULT ClsidOf(LPCWSTR szProgID, CLSID* pClsid) {
        return szProgID ? CLSIDFromProgID(szProgID, pClsid) : E_INVALIDARG;
    }
    static HRESULT ClsidOf(LPCSTR szProgID, CLSID* pClsid) {
        return szProgID ? ClsidOf(static_cast<LPCWSTR>(CString(szProgID)), pClsid) : E_INVALIDARG;
    }
    // The CLSID of the ProgID, then the CLSID form with the other arguments.
    template <class ProgID, class... Args>
    HRESULT OpenProgID(ProgID szProgID, Args... args) {
        CLSID clsid;
        HRESULT hr = ClsidOf(szProgID, &clsid);
        return FAILED(hr) ? hr : Open(clsid, args...);
    }

    HRESULT Initialize(const CInterfacePtr<IDBInitialize>& init) {
        HRESULT hr = init->Initialize();
        if (SUCCEEDED(hr)) m_spInit = init;
        return hr;
    }
};
