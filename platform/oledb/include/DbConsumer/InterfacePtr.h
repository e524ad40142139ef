// A counted COM interface pointer: one pointer wide, one reference per owner.
#pragma once

#include "DbBase.h"

template <class T>
class CInterfacePtr {
public:
    CInterfacePtr() noexcept : p(nullptr) {}
    CInterfacePtr(T* lp) noexcept : p(lp) {
        if (p) p->AddRef();
    }
    CInterfacePtr(const CInterfacePtr& other) noexcept : CInterfacePtr(other.p) {}
    ~CInterfacePtr() { Release(); }

    CInterfacePtr& operator=(const CInterfacePtr& other) noexcept { return *this = other.p; }
    // The new reference is taken before the old one is let go, so that assigning
    // the pointer already held keeps it alive.
    CInterfacePtr& operator=(T* lp) noexcept {
        if (lp) lp->AddRef();
        T* old = p;
        p = lp;
        if (old) old->Release();
        return *this;
    }

    // Lets go of the reference; the member is cleared before the call.
    void Release() noexcept {
        T* old = p;
        if (old) {
            p = nullptr;
            old->Release();
        }
    }
    // For out-parameters that hand over a reference.
    T** ReleaseAndGetAddressOf() noexcept {
        Release();
        return &p;
    }

    T* operator->() const noexcept { return p; }
    operator T*() const noexcept { return p; }
    bool operator!() const noexcept { return p == nullptr; }

    // The platform's OLE DB headers declare no __uuidof, so the caller names the IID.
    template <class Q>
    HRESULT QueryInterface(REFIID iid, CInterfacePtr<Q>& target) const noexcept {
        if (!p) {
            target.Release();
            return E_NOINTERFACE;
        }
        return p->QueryInterface(iid, reinterpret_cast<void**>(target.ReleaseAndGetAddressOf()));
    }

    T* p;
};
