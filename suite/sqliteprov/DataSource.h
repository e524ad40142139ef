// The data source object: initialisation properties, the open database file, and
// the sessions made on it. It may be aggregated, as the service components do.
#pragma once

#include <windows.h>
#include <oledb.h>

#include <atomic>
#include <string>

#include "ComObject.h"
#include "ComSupport.h"
#include "Database.h"
#include "PropertyStore.h"

namespace orvsql {

HRESULT CreateDataSource(IUnknown* outer, REFIID riid, void** ppv);

class DataSource final : public IDBInitialize,
                         public IDBProperties,
                         public IDBCreateSession,
                         public IPersist,
                         public SupportErrorInfoImpl<DataSource> {
public:
    explicit DataSource(IUnknown* outer);
    // Every interface but the inner identity, which the table cannot hand out: it is not
    // the outer object's.
    static InterfaceTable<DataSource> Interfaces();

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override {
        return m_outer->QueryInterface(riid, ppv);
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return m_outer->AddRef(); }
    ULONG STDMETHODCALLTYPE Release() override { return m_outer->Release(); }

    HRESULT STDMETHODCALLTYPE Initialize() override;
    HRESULT STDMETHODCALLTYPE Uninitialize() override;

    HRESULT STDMETHODCALLTYPE GetProperties(ULONG cPropertyIDSets, const DBPROPIDSET rgPropertyIDSets[],
                                            ULONG* pcPropertySets, DBPROPSET** prgPropertySets) override;
    HRESULT STDMETHODCALLTYPE GetPropertyInfo(ULONG cPropertyIDSets, const DBPROPIDSET rgPropertyIDSets[],
                                              ULONG* pcPropertyInfoSets, DBPROPINFOSET** prgPropertyInfoSets,
                                              OLECHAR** ppDescBuffer) override;
    HRESULT STDMETHODCALLTYPE SetProperties(ULONG cPropertySets, DBPROPSET rgPropertySets[]) override;

    HRESULT STDMETHODCALLTYPE CreateSession(IUnknown* pUnkOuter, REFIID riid, IUnknown** ppDBSession) override;

    HRESULT STDMETHODCALLTYPE GetClassID(CLSID* pClassID) override;

    IUnknown* ControllingUnknown() const noexcept { return m_outer; }
    IUnknown* InnerUnknown() noexcept { return &m_inner; }
    // A connection of its own for each session, so that each session is its own
    // transaction scope.
    HRESULT OpenConnection(ConnectionPtr& connection) const;
    void SessionClosed() noexcept { --m_sessions; }

private:
    // The object's own identity, which an aggregating outer object holds.
    struct Inner final : IUnknown {
        DataSource* self;
        HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override;
        ULONG STDMETHODCALLTYPE AddRef() override { return ++self->m_refs; }
        ULONG STDMETHODCALLTYPE Release() override;
    };
    ~DataSource() = default;
    static bool Initialized(const DataSource& source) { return source.m_connection != nullptr; }

    Inner m_inner;
    IUnknown* m_outer;
    std::atomic<ULONG> m_refs{1};
    ModuleRef m_module;
    PropertyStore m_properties;
    // Held from Initialize to Uninitialize: it checked the file and keeps it open.
    ConnectionPtr m_connection;
    std::wstring m_path;
    bool m_readOnly = false;
    int m_busyTimeoutMs = 0;
    std::atomic<long> m_sessions{0};
};

}  // namespace orvsql
