#include "ClassRegistry.h"

#include <cstring>

namespace afx_detail {
ClassRegistry& ClassRegistry::Instance() {
    static ClassRegistry registry;
    return registry;
}
ClassRegistry::ClassRegistry() { InitializeCriticalSection(&m_lock); }
}  // namespace afx_detail

using afx_detail::ClassRegistry;
using afx_detail::RegistryLock;

CRuntimeClass CObject::classCObject = {"CObject", sizeof(CObject), 0xFFFF, nullptr, nullptr, nullptr};
static const AFX_CLASSINIT _afxInit_CObject(&CObject::classCObject);

CRuntimeClass* PASCAL CObject::GetThisClass() { return &CObject::classCObject; }
CRuntimeClass* CObject::GetRuntimeClass() const { return &CObject::classCObject; }

BOOL CObject::IsKindOf(const CRuntimeClass* pClass) const { return GetRuntimeClass()->IsDerivedFrom(pClass); }
BOOL CObject::IsSerializable() const { return GetRuntimeClass()->m_wSchema != 0xFFFF; }
void CObject::Serialize(CArchive&) {}
void CObject::AssertValid() const {}

CRuntimeClass* CRuntimeClass::GetBaseClass() const { return m_pfnGetBaseClass ? m_pfnGetBaseClass() : nullptr; }

CObject* CRuntimeClass::CreateObject() const { return m_pfnCreateObject ? m_pfnCreateObject() : nullptr; }

BOOL CRuntimeClass::IsDerivedFrom(const CRuntimeClass* pBaseClass) const {
    for (const CRuntimeClass* p = this; p; p = p->GetBaseClass())
        if (p == pBaseClass) return TRUE;
    return FALSE;
}

static CRuntimeClass* FindIn(CRuntimeClass* pFirst, LPCSTR name) {
    for (CRuntimeClass* p = pFirst; p; p = p->m_pNextClass)
        if (std::strcmp(p->m_lpszClassName, name) == 0) return p;
    return nullptr;
}

CRuntimeClass* PASCAL CRuntimeClass::FromName(LPCSTR lpszClassName) {
    if (!lpszClassName) return nullptr;
    RegistryLock lock;
    ClassRegistry& reg = ClassRegistry::Instance();
    if (CRuntimeClass* p = FindIn(reg.m_pFirstClass, lpszClassName)) return p;
    for (CDynLinkLibrary* dll = reg.m_pFirstDLL; dll; dll = dll->m_pNextDLL)
        if (CRuntimeClass* p = FindIn(dll->m_pFirstClass, lpszClassName)) return p;
    return nullptr;
}

CRuntimeClass* PASCAL CRuntimeClass::FromName(LPCWSTR lpszClassName) {
    if (!lpszClassName) return nullptr;
    char name[256];
    if (!WideCharToMultiByte(CP_ACP, 0, lpszClassName, -1, name, sizeof name, nullptr, nullptr)) return nullptr;
    return FromName(name);
}

AFX_CLASSINIT::AFX_CLASSINIT(CRuntimeClass* pNewClass) {
    RegistryLock lock;
    ClassRegistry& reg = ClassRegistry::Instance();
    pNewClass->m_pNextClass = reg.m_pFirstClass;
    reg.m_pFirstClass = pNewClass;
}
