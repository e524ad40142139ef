#include "ConversionLibrary.h"

#include <msdaguid.h>

#include <atomic>

namespace orvsql {

namespace {

// Held without a destructor: a release at process exit would run under the loader lock,
// after the library's own DLL may be gone.
std::atomic<IDataConvert*> g_library{nullptr};
SRWLOCK g_making = SRWLOCK_INIT;

}  // namespace

IDataConvert* ConversionLibrary() {
    IDataConvert* library = g_library.load(std::memory_order_acquire);
    if (library) return library;
    AcquireSRWLockExclusive(&g_making);
    library = g_library.load(std::memory_order_relaxed);
    if (!library && SUCCEEDED(CoCreateInstance(CLSID_OLEDB_CONVERSIONLIBRARY, nullptr, CLSCTX_INPROC_SERVER,
                                               IID_IDataConvert, reinterpret_cast<void**>(&library))))
        g_library.store(library, std::memory_order_release);
    ReleaseSRWLockExclusive(&g_making);
    return library;
}

void ReleaseConversionLibrary() {
    AcquireSRWLockExclusive(&g_making);
    IDataConvert* library = g_library.exchange(nullptr);
    ReleaseSRWLockExclusive(&g_making);
    if (library) library->Release();
}

}  // namespace orvsql
