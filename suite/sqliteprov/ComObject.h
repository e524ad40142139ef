// What every COM object of the provider is made of: its interfaces as one table, which
// QueryInterface and ISupportErrorInfo both read, and the entry of each method, which
// clears the thread's error object and takes the lock of the connection the object
// works on.
#pragma once

#include <windows.h>
#include <oleauto.h>

#include <cstddef>

#include "Database.h"

namespace orvsql {

// One interface an object offers. offered, when set, says whether the object offers it
// now (a rowset's optional interfaces exist only when asked for); reportsErrors, whether
// its methods may leave an error object behind.
template <class Object>
struct InterfaceEntry {
    const IID* iid;
    IUnknown* (*cast)(Object*);
    bool (*offered)(const Object&);
    bool reportsErrors;
};

template <class Object>
struct InterfaceTable {
    const InterfaceEntry<Object>* entries;
    size_t count;
};

template <class Object, size_t N>
constexpr InterfaceTable<Object> TableOf(const InterfaceEntry<Object> (&entries)[N]) {
    return {entries, N};
}

// The object as the interface; Via picks the path when the interface is inherited twice.
template <class Object, class Interface, class Via = Interface>
IUnknown* As(Object* object) {
    return static_cast<Interface*>(static_cast<Via*>(object));
}

template <class Object>
const InterfaceEntry<Object>* FindEntry(const InterfaceTable<Object>& table, const Object& object, REFIID riid) {
    for (size_t i = 0; i < table.count; ++i) {
        const InterfaceEntry<Object>& e = table.entries[i];
        if (IsEqualIID(riid, *e.iid) && (!e.offered || e.offered(object))) return &e;
    }
    return nullptr;
}

template <class Object>
HRESULT QueryInterfaceOf(Object* object, REFIID riid, void** ppv) {
    if (!ppv) return E_POINTER;
    *ppv = nullptr;
    const InterfaceEntry<Object>* e = FindEntry(Object::Interfaces(), *object, riid);
    if (!e) return E_NOINTERFACE;
    IUnknown* p = e->cast(object);
    p->AddRef();
    *ppv = p;
    return S_OK;
}

// ISupportErrorInfo over the object's table.
template <class Object>
class SupportErrorInfoImpl : public ISupportErrorInfo {
public:
    HRESULT STDMETHODCALLTYPE InterfaceSupportsErrorInfo(REFIID riid) override {
        const Object& object = static_cast<const Object&>(*this);
        const InterfaceEntry<Object>* e = FindEntry(Object::Interfaces(), object, riid);
        return e && e->reportsErrors ? S_OK : S_FALSE;
    }
};

// Clears an error object left by an earlier call, so that the one a consumer finds
// after a method is that method's.
inline void ClearErrorObject() { SetErrorInfo(0, nullptr); }

// The start of a method: the error object cleared, and the objects that share the
// connection serialised, whatever thread calls.
class MethodEntry {
public:
    explicit MethodEntry(Connection& connection) noexcept : m_guard(connection) { ClearErrorObject(); }
    MethodEntry(const MethodEntry&) = delete;
    MethodEntry& operator=(const MethodEntry&) = delete;

private:
    Connection::Guard m_guard;
};

// IUnknown of an object that is not aggregated, over its interface table and a
// std::atomic<ULONG> m_refs.
#define ORVSQL_COM_OBJECT                                                        \
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override { \
        return QueryInterfaceOf(this, riid, ppv);                                \
    }                                                                            \
    ULONG STDMETHODCALLTYPE AddRef() override { return ++m_refs; }               \
    ULONG STDMETHODCALLTYPE Release() override {                                 \
        ULONG n = --m_refs;                                                      \
        if (n == 0) delete this;                                                 \
        return n;                                                                \
    }

}  // namespace orvsql
