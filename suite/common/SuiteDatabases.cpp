#include "SuiteDatabases.h"
#include "core/Handle.h"

#include <OrvaneSQLite/ProviderIds.h>

namespace suitecommon {

namespace {

// The provider's data source properties: the database file and how long to wait for it.
struct DataSourceProperty {
    DBPROP prop[2]{};
    DBPROPSET set{};
    DataSourceProperty(const CString& strFile, LONG nWaitSeconds) {
        for (DBPROP& p : prop) {
            p.dwOptions = DBPROPOPTIONS_REQUIRED;
            p.colid = DB_NULLID;
            VariantInit(&p.vValue);
        }
        prop[0].dwPropertyID = DBPROP_INIT_DATASOURCE;
        prop[0].vValue.vt = VT_BSTR;
        prop[0].vValue.bstrVal = SysAllocString(strFile);
        prop[1].dwPropertyID = DBPROP_INIT_TIMEOUT;
        prop[1].vValue.vt = VT_I4;
        prop[1].vValue.lVal = nWaitSeconds;
        set.guidPropertySet = DBPROPSET_DBINIT;
        set.cProperties = 2;
        set.rgProperties = prop;
    }
    ~DataSourceProperty() { VariantClear(&prop[0].vValue); }
    DataSourceProperty(const DataSourceProperty&) = delete;
    DataSourceProperty& operator=(const DataSourceProperty&) = delete;
};

}  // namespace

CString DatabaseFile(const CString& strCommonFolder, const SuiteDatabase& database) {
    return strCommonFolder + L"\\Data\\" + database.file;
}

HRESULT CSuiteDatabase::Open(const CString& strFile, LONG nWaitSeconds) {
    DataSourceProperty property(strFile, nWaitSeconds);
    if (!property.prop[0].vValue.bstrVal) return E_OUTOFMEMORY;
    HRESULT hr = m_source.Open(CLSID_OrvaneSQLite, &property.set, 1);
    if (FAILED(hr)) return hr;
    return m_session.Open(m_source);
}

HRESULT CSuiteDatabase::EnsureTable(const SuiteTable& definition) {
    CCommand<CNoAccessor, CRowset> command;
    return command.Open(m_session, definition.createSql);
}

DBPROPSET* CSuiteDatabase::RowsetProperties() {
    static DBPROP props[2];
    static DBPROPSET set;
    props[0].dwPropertyID = DBPROP_IRowsetChange;
    props[0].dwOptions = DBPROPOPTIONS_REQUIRED;
    props[0].colid = DB_NULLID;
    props[0].vValue.vt = VT_BOOL;
    props[0].vValue.boolVal = VARIANT_TRUE;
    props[1].dwPropertyID = DBPROP_UPDATABILITY;
    props[1].dwOptions = DBPROPOPTIONS_REQUIRED;
    props[1].colid = DB_NULLID;
    props[1].vValue.vt = VT_I4;
    props[1].vValue.lVal = DBPROPVAL_UP_CHANGE | DBPROPVAL_UP_DELETE | DBPROPVAL_UP_INSERT;
    set.guidPropertySet = DBPROPSET_ROWSET;
    set.cProperties = 2;
    set.rgProperties = props;
    return &set;
}

HRESULT EnsureProviderRegistered() {
    CInterfacePtr<IClassFactory> factory;
    if (SUCCEEDED(CoGetClassObject(CLSID_OrvaneSQLite, CLSCTX_INPROC_SERVER, nullptr, IID_IClassFactory,
                                   reinterpret_cast<void**>(factory.ReleaseAndGetAddressOf()))))
        return S_OK;
    wchar_t path[MAX_PATH];
    DWORD n = GetModuleFileNameW(nullptr, path, MAX_PATH);
    if (n == 0 || n >= MAX_PATH) return E_FAIL;
    CString dll(path, static_cast<int>(n));
    dll = dll.Left(dll.ReverseFind(L'\\') + 1) + L"OrvaneSQLite.dll";
    rovezo::UniqueModule module(LoadLibraryW(dll));
    if (!module) return HRESULT_FROM_WIN32(GetLastError());
    typedef HRESULT(STDAPICALLTYPE * RegisterFn)();
    RegisterFn registerServer = reinterpret_cast<RegisterFn>(
        reinterpret_cast<void*>(GetProcAddress(module.Get(), "DllRegisterServer")));
    return registerServer ? registerServer() : E_NOINTERFACE;
}

}  // namespace suitecommon
