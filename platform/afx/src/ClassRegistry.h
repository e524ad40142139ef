// The framework's lists of run-time classes and extension libraries, shared by the
// class lookup and the extension-library support. All access goes through Lock().
#pragma once

#include "afxwin.h"

namespace afx_detail {

class ClassRegistry {
public:
    static ClassRegistry& Instance();

    // Classes of modules that are no extension library (the program, the framework).
    CRuntimeClass* m_pFirstClass = nullptr;
    CDynLinkLibrary* m_pFirstDLL = nullptr;

    CRITICAL_SECTION* Lock() { return &m_lock; }

private:
    ClassRegistry();
    CRITICAL_SECTION m_lock;
};

class RegistryLock {
public:
    RegistryLock() : m_cs(ClassRegistry::Instance().Lock()) { EnterCriticalSection(m_cs); }
    ~RegistryLock() { LeaveCriticalSection(m_cs); }
    RegistryLock(const RegistryLock&) = delete;
    RegistryLock& operator=(const RegistryLock&) = delete;

private:
    CRITICAL_SECTION* m_cs;
};

}  // namespace afx_detail
