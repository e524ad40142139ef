#include "Session.h"

#include <oledberr.h>

#include <new>

#include "Command.h"
#include "DataSource.h"
#include "Rowset.h"
#include "SchemaRowsets.h"

namespace orvsql {

namespace {

const PropertyDef kSessionProperties[] = {
    {&DBPROPSET_SESSION, DBPROP_SESS_AUTOCOMMITISOLEVELS, VT_I4, true, ISOLATIONLEVEL_SERIALIZABLE, nullptr,
     L"Autocommit Isolation Levels"},
};

// The isolation levels a caller may ask for; SQLite gives each of them serializable.
const ULONG kIsolationLevels[] = {
    ISOLATIONLEVEL_UNSPECIFIED,   ISOLATIONLEVEL_CHAOS,          ISOLATIONLEVEL_READUNCOMMITTED,
    ISOLATIONLEVEL_READCOMMITTED, ISOLATIONLEVEL_REPEATABLEREAD, ISOLATIONLEVEL_SERIALIZABLE,
};

// The name inside a table identifier; false for kinds that carry none.
bool TableName(const DBID* id, std::wstring& name) {
    switch (id->eKind) {
    case DBKIND_NAME:
    case DBKIND_GUID_NAME:
    case DBKIND_PGUID_NAME:
        if (!id->uName.pwszName) return false;
        name = id->uName.pwszName;
        return true;
    default: return false;
    }
}

}  // namespace

HRESULT CreateSessionObject(DataSource* source, ConnectionPtr connection, REFIID riid, void** ppv) {
    Session* session = new (std::nothrow) Session(source, std::move(connection));
    if (!session) {
        source->SessionClosed();
        return E_OUTOFMEMORY;
    }
    HRESULT hr = session->QueryInterface(riid, ppv);
    session->Release();
    return hr;
}

Session::Session(DataSource* source, ConnectionPtr connection)
    : m_source(source),
      m_sourceRef(source->ControllingUnknown()),
      m_connection(std::move(connection)),
      m_properties(kSessionProperties, sizeof(kSessionProperties) / sizeof(kSessionProperties[0])) {}

Session::~Session() {
    if (m_inTransaction) {
        Connection::Guard guard(*m_connection);
        m_connection->Exec("ROLLBACK");
        m_connection->Touch();
    }
    m_source->SessionClosed();
}

InterfaceTable<Session> Session::Interfaces() {
    // clang-format off
    static const InterfaceEntry<Session> kInterfaces[] = {
        {&IID_IUnknown,           As<Session, IOpenRowset>,        nullptr, true},
        {&IID_IOpenRowset,        As<Session, IOpenRowset>,        nullptr, true},
        {&IID_IGetDataSource,     As<Session, IGetDataSource>,     nullptr, false},
        {&IID_ISessionProperties, As<Session, ISessionProperties>, nullptr, false},
        {&IID_IDBCreateCommand,   As<Session, IDBCreateCommand>,   nullptr, false},
        {&IID_IDBSchemaRowset,    As<Session, IDBSchemaRowset>,    nullptr, true},
        {&IID_ITransactionLocal,  As<Session, ITransactionLocal>,  nullptr, true},
        {&IID_ITransaction,       As<Session, ITransactionLocal>,  nullptr, true},
        {&IID_ISupportErrorInfo,  As<Session, ISupportErrorInfo>,  nullptr, false},
    };
    // clang-format on
    return TableOf(kInterfaces);
}

HRESULT Session::GetDataSource(REFIID riid, IUnknown** ppDataSource) {
    if (!ppDataSource) return E_INVALIDARG;
    *ppDataSource = nullptr;
    return m_sourceRef->QueryInterface(riid, reinterpret_cast<void**>(ppDataSource));
}

HRESULT Session::OpenRowset(IUnknown* pUnkOuter, DBID* pTableID, DBID* pIndexID, REFIID riid, ULONG cPropertySets,
                            DBPROPSET rgPropertySets[], IUnknown** ppRowset) {
    if (ppRowset) *ppRowset = nullptr;
    if (!pTableID && !pIndexID) return E_INVALIDARG;
    if (cPropertySets && !rgPropertySets) return E_INVALIDARG;
    if (pIndexID) return DB_E_NOINDEX;
    if (pUnkOuter) return DB_E_NOAGGREGATION;
    std::wstring name;
    if (!TableName(pTableID, name)) return DB_E_NOTABLE;
    MethodEntry entry = Enter();
    return OpenTableRowset({Identity(), nullptr}, m_connection, TableKind::File, name, cPropertySets, rgPropertySets,
                           riid, ppRowset);
}

HRESULT Session::GetProperties(ULONG cPropertyIDSets, const DBPROPIDSET rgPropertyIDSets[], ULONG* pcPropertySets,
                               DBPROPSET** prgPropertySets) {
    return m_properties.Get(cPropertyIDSets, rgPropertyIDSets, pcPropertySets, prgPropertySets);
}

HRESULT Session::SetProperties(ULONG cPropertySets, DBPROPSET rgPropertySets[]) {
    return m_properties.Set(cPropertySets, rgPropertySets);
}

HRESULT Session::CreateCommand(IUnknown* pUnkOuter, REFIID riid, IUnknown** ppCommand) {
    if (!ppCommand) return E_INVALIDARG;
    *ppCommand = nullptr;
    if (pUnkOuter) return DB_E_NOAGGREGATION;
    return CreateCommandObject(this, riid, reinterpret_cast<void**>(ppCommand));
}

HRESULT Session::GetRowset(IUnknown* pUnkOuter, REFGUID rguidSchema, ULONG cRestrictions,
                           const VARIANT rgRestrictions[], REFIID riid, ULONG cPropertySets, DBPROPSET rgPropertySets[],
                           IUnknown** ppRowset) {
    if (ppRowset) *ppRowset = nullptr;
    MethodEntry entry = Enter();
    if (pUnkOuter) return DB_E_NOAGGREGATION;
    return OpenSchemaRowset(this, rguidSchema, cRestrictions, rgRestrictions, riid, cPropertySets, rgPropertySets,
                            ppRowset);
}

HRESULT Session::GetSchemas(ULONG* pcSchemas, GUID** prgSchemas, ULONG** prgRestrictionSupport) {
    return ListSchemaRowsets(pcSchemas, prgSchemas, prgRestrictionSupport);
}

HRESULT Session::StartTransaction(ISOLEVEL isoLevel, ULONG isoFlags, ITransactionOptions*, ULONG* pulTransactionLevel) {
    if (isoFlags != 0) return XACT_E_NOISORETAIN;
    bool known = false;
    for (ULONG level : kIsolationLevels) known = known || level == static_cast<ULONG>(isoLevel);
    if (!known) return XACT_E_ISOLATIONLEVEL;
    MethodEntry entry = Enter();
    if (m_inTransaction) return XACT_E_XTIONEXISTS;
    if (!sqlite3_get_autocommit(m_connection->Db())) return XACT_E_XTIONEXISTS;
    bool readOnly = sqlite3_db_readonly(m_connection->Db(), "main") == 1;
    // Taking the write lock at the start keeps two writers from deadlocking later.
    HRESULT hr = m_connection->Exec(readOnly ? "BEGIN" : "BEGIN IMMEDIATE");
    if (FAILED(hr)) return hr;
    m_inTransaction = true;
    m_isoLevel = isoLevel;
    if (pulTransactionLevel) *pulTransactionLevel = 1;
    return S_OK;
}

HRESULT Session::EndTransaction(bool commit, BOOL retaining) {
    MethodEntry entry = Enter();
    if (!m_inTransaction) return XACT_E_NOTRANSACTION;
    HRESULT hr = m_connection->Exec(commit ? "COMMIT" : "ROLLBACK");
    m_connection->Touch();
    m_inTransaction = false;
    if (FAILED(hr)) {
        // SQLite keeps a transaction whose commit could not get the file, and the lock it
        // took on the way: it is aborted instead, so that nothing stays held, and the
        // error object tells why.
        if (!sqlite3_get_autocommit(m_connection->Db())) m_connection->ExecAfterFailure("ROLLBACK");
        return commit ? XACT_E_COMMITFAILED : hr;
    }
    if (retaining) {
        hr = m_connection->Exec("BEGIN IMMEDIATE");
        m_inTransaction = SUCCEEDED(hr);
        if (FAILED(hr)) return XACT_E_CANTRETAIN;
    }
    return S_OK;
}

HRESULT Session::Commit(BOOL fRetaining, DWORD grfTC, DWORD grfRM) {
    if (grfRM != 0) return XACT_E_NOTSUPPORTED;
    if (grfTC & XACTTC_ASYNC) return XACT_E_NOTSUPPORTED;
    return EndTransaction(true, fRetaining);
}

HRESULT Session::Abort(BOID*, BOOL fRetaining, BOOL fAsync) {
    if (fAsync) return XACT_E_NOTSUPPORTED;
    return EndTransaction(false, fRetaining);
}

HRESULT Session::GetTransactionInfo(XACTTRANSINFO* pinfo) {
    if (!pinfo) return E_INVALIDARG;
    if (!m_inTransaction) return XACT_E_NOTRANSACTION;
    ZeroMemory(pinfo, sizeof(*pinfo));
    pinfo->isoLevel = m_isoLevel;
    pinfo->grfTCSupported = XACTTC_SYNC;
    return S_OK;
}

HRESULT Session::GetOptionsObject(ITransactionOptions** ppOptions) {
    if (ppOptions) *ppOptions = nullptr;
    return DB_E_NOTSUPPORTED;
}

}  // namespace orvsql
