// The DLL's entry points for COM: the class object and whether it may unload.
#include <windows.h>

#include <OrvaneSQLite/ProviderIds.h>

#include "ClassFactory.h"
#include "ComSupport.h"

namespace orvsql {
std::atomic<long> g_moduleRefs{0};
HMODULE g_module = nullptr;
}  // namespace orvsql

extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID) {
    if (reason == DLL_PROCESS_ATTACH) {
        orvsql::g_module = instance;
        // DllMain does nothing on thread attach or detach, so those calls are switched off.
        DisableThreadLibraryCalls(instance);
    }
    return TRUE;
}

extern "C" HRESULT STDAPICALLTYPE DllGetClassObject(REFCLSID clsid, REFIID riid, void** ppv) {
    if (!ppv) return E_POINTER;
    *ppv = nullptr;
    if (!IsEqualCLSID(clsid, CLSID_OrvaneSQLite)) return CLASS_E_CLASSNOTAVAILABLE;
    IClassFactory* factory = orvsql::CreateDataSourceFactory();
    if (!factory) return E_OUTOFMEMORY;
    HRESULT hr = factory->QueryInterface(riid, ppv);
    // Drops the creator's reference; the one QueryInterface took for the caller keeps the factory
    // alive, and a refused riid leaves none.
    factory->Release();
    return hr;
}

// COM asks this before it unloads the DLL; S_FALSE keeps the code loaded while references remain.
extern "C" HRESULT STDAPICALLTYPE DllCanUnloadNow() { return orvsql::g_moduleRefs == 0 ? S_OK : S_FALSE; }
