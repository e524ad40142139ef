#include "DataSource.h"

#include <oledberr.h>

#include <OrvaneSQLite/ProviderIds.h>

#include <new>

#include "Session.h"

namespace orvsql {

namespace {

// clang-format off
const PropertyDef kDataSourceProperties[] = {
    {&DBPROPSET_DBINIT, DBPROP_INIT_DATASOURCE, VT_BSTR, true, 0, L"", L"Data Source"},
    {&DBPROPSET_DBINIT, DBPROP_INIT_MODE, VT_I4, true, DB_MODE_READWRITE, nullptr, L"Mode"},
    {&DBPROPSET_DBINIT, DBPROP_INIT_TIMEOUT, VT_I4, true, 5, nullptr, L"Connect Timeout"},
    {&DBPROPSET_DBINIT, DBPROP_INIT_PROMPT, VT_I2, true, DBPROMPT_NOPROMPT, nullptr, L"Prompt"},
    {&DBPROPSET_DBINIT, DBPROP_INIT_HWND, VT_I4, true, 0, nullptr, L"Window Handle"},
    {&DBPROPSET_DBINIT, DBPROP_INIT_LCID, VT_I4, true, 0, nullptr, L"Locale Identifier"},
    {&DBPROPSET_DBINIT, DBPROP_INIT_OLEDBSERVICES, VT_I4, true, -1, nullptr, L"OLE DB Services"},
    {&DBPROPSET_DBINIT, DBPROP_INIT_PROVIDERSTRING, VT_BSTR, true, 0, L"", L"Extended Properties"},
    {&DBPROPSET_DBINIT, DBPROP_INIT_LOCATION, VT_BSTR, true, 0, L"", L"Location"},
    {&DBPROPSET_DBINIT, DBPROP_INIT_CATALOG, VT_BSTR, true, 0, L"", L"Initial Catalog"},
    {&DBPROPSET_DBINIT, DBPROP_AUTH_USERID, VT_BSTR, true, 0, L"", L"User ID"},
    {&DBPROPSET_DBINIT, DBPROP_AUTH_PASSWORD, VT_BSTR, true, 0, L"", L"Password"},
    {&DBPROPSET_DBINIT, DBPROP_AUTH_PERSIST_SENSITIVE_AUTHINFO, VT_BOOL, true, 0, nullptr, L"Persist Security Info"},
    {&DBPROPSET_DATASOURCEINFO, DBPROP_PROVIDERNAME, VT_BSTR, false, 0, L"OrvaneSQLite.dll", L"Provider Name"},
    {&DBPROPSET_DATASOURCEINFO, DBPROP_PROVIDERFRIENDLYNAME, VT_BSTR, false, 0, L"Orvane SQLite OLE DB Provider", L"Provider Friendly Name"},
    {&DBPROPSET_DATASOURCEINFO, DBPROP_PROVIDERVER, VT_BSTR, false, 0, L"01.00.0000", L"Provider Version"},
    {&DBPROPSET_DATASOURCEINFO, DBPROP_DBMSNAME, VT_BSTR, false, 0, L"SQLite", L"DBMS Name"},
    {&DBPROPSET_DATASOURCEINFO, DBPROP_DBMSVER, VT_BSTR, false, 0, L"", L"DBMS Version"},
    {&DBPROPSET_DATASOURCEINFO, DBPROP_DATASOURCENAME, VT_BSTR, false, 0, L"", L"Data Source Name"},
    {&DBPROPSET_DATASOURCEINFO, DBPROP_DATASOURCEREADONLY, VT_BOOL, false, 0, nullptr, L"Read-Only Data Source"},
    {&DBPROPSET_DATASOURCEINFO, DBPROP_SUPPORTEDTXNISOLEVELS, VT_I4, false, ISOLATIONLEVEL_SERIALIZABLE, nullptr, L"Isolation Levels"},
};
// clang-format on

}  // namespace

HRESULT CreateDataSource(IUnknown* outer, REFIID riid, void** ppv) {
    DataSource* source = new (std::nothrow) DataSource(outer);
    if (!source) return E_OUTOFMEMORY;
    if (outer) {
        // The outer object gets the inner identity, with the reference the constructor gave.
        *ppv = source->InnerUnknown();
        return S_OK;
    }
    HRESULT hr = source->QueryInterface(riid, ppv);
    source->Release();
    return hr;
}

DataSource::DataSource(IUnknown* outer)
    : m_outer(outer ? outer : &m_inner),
      m_properties(kDataSourceProperties, sizeof(kDataSourceProperties) / sizeof(kDataSourceProperties[0])) {
    m_inner.self = this;
    m_properties.SetText(DBPROPSET_DATASOURCEINFO, DBPROP_DBMSVER, FromUtf8(sqlite3_libversion()).c_str());
}

InterfaceTable<DataSource> DataSource::Interfaces() {
    // clang-format off
    static const InterfaceEntry<DataSource> kInterfaces[] = {
        {&IID_IDBInitialize,     As<DataSource, IDBInitialize>,     nullptr,     true},
        {&IID_IDBProperties,     As<DataSource, IDBProperties>,     nullptr,     false},
        {&IID_IPersist,          As<DataSource, IPersist>,          nullptr,     false},
        {&IID_IDBCreateSession,  As<DataSource, IDBCreateSession>,  Initialized, true},
        {&IID_ISupportErrorInfo, As<DataSource, ISupportErrorInfo>, nullptr,     false},
    };
    // clang-format on
    return TableOf(kInterfaces);
}

HRESULT DataSource::Inner::QueryInterface(REFIID riid, void** ppv) {
    if (!ppv) return E_POINTER;
    if (!IsEqualIID(riid, IID_IUnknown)) return QueryInterfaceOf(self, riid, ppv);
    *ppv = static_cast<IUnknown*>(this);
    AddRef();
    return S_OK;
}

ULONG DataSource::Inner::Release() {
    ULONG n = --self->m_refs;
    if (n == 0) delete self;
    return n;
}

HRESULT DataSource::Initialize() {
    ClearErrorObject();
    if (m_connection) return DB_E_ALREADYINITIALIZED;
    std::wstring path = m_properties.Text(DBPROPSET_DBINIT, DBPROP_INIT_DATASOURCE);
    if (path.empty()) return DB_E_ERRORSOCCURRED;
    LONG mode = m_properties.Number(DBPROPSET_DBINIT, DBPROP_INIT_MODE);
    bool readOnly = (mode & DB_MODE_WRITE) == 0;
    LONG timeout = m_properties.Number(DBPROPSET_DBINIT, DBPROP_INIT_TIMEOUT);
    if (timeout < 0) timeout = 0;
    const int busyTimeoutMs = static_cast<int>(timeout > 3600 ? 3600000 : timeout * 1000);
    auto connection = std::make_shared<Connection>();
    HRESULT hr = connection->Open(path, readOnly, busyTimeoutMs);
    if (FAILED(hr)) return hr;
    // A file the process may not write opens for reading only, whatever the mode asked.
    readOnly = readOnly || sqlite3_db_readonly(connection->Db(), "main") == 1;
    m_connection = std::move(connection);
    m_path = path;
    m_readOnly = readOnly;
    m_busyTimeoutMs = busyTimeoutMs;
    m_properties.SetText(DBPROPSET_DATASOURCEINFO, DBPROP_DATASOURCENAME, path.c_str());
    m_properties.SetBool(DBPROPSET_DATASOURCEINFO, DBPROP_DATASOURCEREADONLY, readOnly);
    return S_OK;
}

HRESULT DataSource::Uninitialize() {
    if (m_sessions > 0) return DB_E_OBJECTOPEN;
    m_connection.reset();
    return S_OK;
}

HRESULT DataSource::OpenConnection(ConnectionPtr& connection) const {
    auto opened = std::make_shared<Connection>();
    HRESULT hr = opened->Open(m_path, m_readOnly, m_busyTimeoutMs);
    if (FAILED(hr)) return hr;
    connection = std::move(opened);
    return S_OK;
}

HRESULT DataSource::GetProperties(ULONG cPropertyIDSets, const DBPROPIDSET rgPropertyIDSets[], ULONG* pcPropertySets,
                                  DBPROPSET** prgPropertySets) {
    return m_properties.Get(cPropertyIDSets, rgPropertyIDSets, pcPropertySets, prgPropertySets);
}

HRESULT DataSource::GetPropertyInfo(ULONG cPropertyIDSets, const DBPROPIDSET rgPropertyIDSets[],
                                    ULONG* pcPropertyInfoSets, DBPROPINFOSET** prgPropertyInfoSets,
                                    OLECHAR** ppDescBuffer) {
    return m_properties.GetInfo(cPropertyIDSets, rgPropertyIDSets, pcPropertyInfoSets, prgPropertyInfoSets,
                                ppDescBuffer);
}

HRESULT DataSource::SetProperties(ULONG cPropertySets, DBPROPSET rgPropertySets[]) {
    if (m_connection) {
        // Once the file is open its initialisation properties stay as they were.
        if (cPropertySets && !rgPropertySets) return E_INVALIDARG;
        for (ULONG s = 0; s < cPropertySets; ++s)
            for (ULONG p = 0; p < rgPropertySets[s].cProperties; ++p)
                rgPropertySets[s].rgProperties[p].dwStatus = DBPROPSTATUS_NOTSETTABLE;
        return DB_E_ERRORSOCCURRED;
    }
    return m_properties.Set(cPropertySets, rgPropertySets);
}

HRESULT DataSource::CreateSession(IUnknown* pUnkOuter, REFIID riid, IUnknown** ppDBSession) {
    if (!ppDBSession) return E_INVALIDARG;
    *ppDBSession = nullptr;
    ClearErrorObject();
    if (!m_connection) return E_UNEXPECTED;
    if (pUnkOuter) return DB_E_NOAGGREGATION;
    ConnectionPtr connection;
    HRESULT hr = OpenConnection(connection);
    if (FAILED(hr)) return hr;
    ++m_sessions;
    return CreateSessionObject(this, std::move(connection), riid, reinterpret_cast<void**>(ppDBSession));
}

HRESULT DataSource::GetClassID(CLSID* pClassID) {
    if (!pClassID) return E_FAIL;
    *pClassID = CLSID_OrvaneSQLite;
    return S_OK;
}

}  // namespace orvsql
