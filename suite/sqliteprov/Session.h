// The session: opens table rowsets, makes commands, lists the schema and runs the
// local transaction.
#pragma once

#include <windows.h>
#include <oledb.h>
#include <transact.h>

#include "ComObject.h"
#include "ComSupport.h"
#include "Database.h"
#include "PropertyStore.h"

namespace orvsql {

class DataSource;

// Counts itself against the data source until its last reference goes.
HRESULT CreateSessionObject(DataSource* source, ConnectionPtr connection, REFIID riid, void** ppv);

class Session final : public IGetDataSource,
                      public IOpenRowset,
                      public ISessionProperties,
                      public IDBCreateCommand,
                      public IDBSchemaRowset,
                      public ITransactionLocal,
                      public SupportErrorInfoImpl<Session> {
public:
    // Takes over the caller's count on the data source, which the destructor gives back.
    Session(DataSource* source, ConnectionPtr connection);

    ORVSQL_COM_OBJECT
    static InterfaceTable<Session> Interfaces();

    HRESULT STDMETHODCALLTYPE GetDataSource(REFIID riid, IUnknown** ppDataSource) override;

    HRESULT STDMETHODCALLTYPE OpenRowset(IUnknown* pUnkOuter, DBID* pTableID, DBID* pIndexID, REFIID riid,
                                         ULONG cPropertySets, DBPROPSET rgPropertySets[], IUnknown** ppRowset) override;

    HRESULT STDMETHODCALLTYPE GetProperties(ULONG cPropertyIDSets, const DBPROPIDSET rgPropertyIDSets[],
                                            ULONG* pcPropertySets, DBPROPSET** prgPropertySets) override;
    HRESULT STDMETHODCALLTYPE SetProperties(ULONG cPropertySets, DBPROPSET rgPropertySets[]) override;

    HRESULT STDMETHODCALLTYPE CreateCommand(IUnknown* pUnkOuter, REFIID riid, IUnknown** ppCommand) override;

    HRESULT STDMETHODCALLTYPE GetRowset(IUnknown* pUnkOuter, REFGUID rguidSchema, ULONG cRestrictions,
                                        const VARIANT rgRestrictions[], REFIID riid, ULONG cPropertySets,
                                        DBPROPSET rgPropertySets[], IUnknown** ppRowset) override;
    HRESULT STDMETHODCALLTYPE GetSchemas(ULONG* pcSchemas, GUID** prgSchemas, ULONG** prgRestrictionSupport) override;

    HRESULT STDMETHODCALLTYPE Commit(BOOL fRetaining, DWORD grfTC, DWORD grfRM) override;
    HRESULT STDMETHODCALLTYPE Abort(BOID* pboidReason, BOOL fRetaining, BOOL fAsync) override;
    HRESULT STDMETHODCALLTYPE GetTransactionInfo(XACTTRANSINFO* pinfo) override;
    HRESULT STDMETHODCALLTYPE GetOptionsObject(ITransactionOptions** ppOptions) override;
    HRESULT STDMETHODCALLTYPE StartTransaction(ISOLEVEL isoLevel, ULONG isoFlags, ITransactionOptions* pOtherOptions,
                                               ULONG* pulTransactionLevel) override;

    const ConnectionPtr& Database() const noexcept { return m_connection; }
    bool InTransaction() const noexcept { return m_inTransaction; }
    IUnknown* Identity() noexcept { return static_cast<IOpenRowset*>(this); }
    MethodEntry Enter() { return MethodEntry(*m_connection); }

private:
    ~Session();
    HRESULT EndTransaction(bool commit, BOOL retaining);

    // Starts at one for the creator, which CreateSessionObject releases.
    std::atomic<ULONG> m_refs{1};
    ModuleRef m_module;
    // Not counted itself; m_sourceRef is what holds the data source while this pointer is in use.
    DataSource* m_source;
    // Also answers GetDataSource, so callers reach the data source by its controlling unknown.
    ComPtr<IUnknown> m_sourceRef;
    ConnectionPtr m_connection;
    PropertyStore m_properties;
    // True while a transaction from StartTransaction, or one retained by EndTransaction, is open.
    // SQLite's own autocommit state is consulted where the two could differ.
    bool m_inTransaction = false;
    // Has meaning only while m_inTransaction is true; it is the level asked for, although SQLite
    // runs each one as serializable.
    ISOLEVEL m_isoLevel = ISOLATIONLEVEL_SERIALIZABLE;
};

}  // namespace orvsql
