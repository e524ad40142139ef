#include "ClassFactory.h"

#include <new>

#include "ComSupport.h"
#include "DataSource.h"

namespace orvsql {

namespace {

class DataSourceFactory final : public IClassFactory {
public:
    ORVSQL_IUNKNOWN_REFCOUNT

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override {
        if (!ppv) return E_POINTER;
        if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IClassFactory)) {
            *ppv = static_cast<IClassFactory*>(this);
            AddRef();
            return S_OK;
        }
        *ppv = nullptr;
        return E_NOINTERFACE;
    }

    HRESULT STDMETHODCALLTYPE CreateInstance(IUnknown* outer, REFIID riid, void** ppv) override {
        if (!ppv) return E_POINTER;
        *ppv = nullptr;
        // An aggregating caller may ask only for the inner object's IUnknown.
        if (outer && !IsEqualIID(riid, IID_IUnknown)) return CLASS_E_NOAGGREGATION;
        return CreateDataSource(outer, riid, ppv);
    }

    HRESULT STDMETHODCALLTYPE LockServer(BOOL lock) override {
        if (lock) ++g_moduleRefs;
        else --g_moduleRefs;
        return S_OK;
    }

private:
    std::atomic<ULONG> m_refs{1};
    ModuleRef m_module;
};

}  // namespace

IClassFactory* CreateDataSourceFactory() { return new (std::nothrow) DataSourceFactory(); }

}  // namespace orvsql
