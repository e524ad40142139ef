#include "ClassRegistry.h"

using afx_detail::ClassRegistry;
using afx_detail::RegistryLock;

IMPLEMENT_DYNAMIC(CDynLinkLibrary, CCmdTarget)

namespace {
bool InModule(const void* address, HMODULE hModule) {
    HMODULE owner = nullptr;
    return GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                              static_cast<LPCWSTR>(address), &owner) &&
           owner == hModule;
}
}  // namespace

BOOL AfxInitExtensionModule(AFX_EXTENSION_MODULE& state, HMODULE hModule) {
    if (!hModule) return FALSE;
    if (state.bInitialized) return TRUE;
    state.hModule = hModule;
    state.hResource = hModule;
    state.pFirstSharedClass = nullptr;

    // The module's classes were linked into the general list while it started:
    // move them to the module's own record.
    RegistryLock lock;
    CRuntimeClass** link = &ClassRegistry::Instance().m_pFirstClass;
    while (CRuntimeClass* p = *link) {
        if (InModule(p, hModule)) {
            *link = p->m_pNextClass;
            p->m_pNextClass = state.pFirstSharedClass;
            state.pFirstSharedClass = p;
        } else {
            link = &p->m_pNextClass;
        }
    }
    state.bInitialized = TRUE;
    return TRUE;
}

CDynLinkLibrary::CDynLinkLibrary(AFX_EXTENSION_MODULE& state, BOOL bSystem)
    : m_hModule(state.hModule),
      m_hResource(state.hResource),
      m_pFirstClass(state.pFirstSharedClass),
      m_bSystem(bSystem),
      m_pNextDLL(nullptr) {
    RegistryLock lock;
    CDynLinkLibrary** link = &ClassRegistry::Instance().m_pFirstDLL;
    while (*link) link = &(*link)->m_pNextDLL;
    *link = this;
}

CDynLinkLibrary::~CDynLinkLibrary() {
    RegistryLock lock;
    for (CDynLinkLibrary** link = &ClassRegistry::Instance().m_pFirstDLL; *link; link = &(*link)->m_pNextDLL) {
        if (*link == this) {
            *link = m_pNextDLL;
            break;
        }
    }
}

void AfxTermExtensionModule(AFX_EXTENSION_MODULE& state, BOOL bAll) {
    if (!state.bInitialized) return;
    for (;;) {
        CDynLinkLibrary* victim = nullptr;
        {
            RegistryLock lock;
            for (CDynLinkLibrary* p = ClassRegistry::Instance().m_pFirstDLL; p && !victim; p = p->m_pNextDLL)
                if (bAll || p->m_hModule == state.hModule) victim = p;
        }
        if (!victim) break;
        delete victim;
    }
    state.bInitialized = FALSE;
}

CDynLinkLibrary* AfxGetFirstDynLinkLibrary() {
    RegistryLock lock;
    return ClassRegistry::Instance().m_pFirstDLL;
}
