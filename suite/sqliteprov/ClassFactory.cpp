#include "ClassFactory.h"

#include <new>

#include "ComObject.h"
#include "ComSupport.h"
#include "DataSource.h"

namespace orvsql {

namespace {

class DataSourceFactory final : public IClassFactory {
public:
    ORVSQL_COM_OBJECT

    static InterfaceTable<DataSourceFactory> Interfaces() {
        static const InterfaceEntry<DataSourceFactory> kInterfaces[] = {
            {&IID_IUnknown, As<DataSourceFactory, IClassFactory>, nullptr, false},
            {&IID_IClassFactory, As<DataSourceFactory, IClassFactory>, nullptr, false},
        };
        return TableOf(kInterfaces);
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
