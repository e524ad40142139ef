// Small COM helpers of the provider: an owning interface pointer, the module's object
// count and the task-memory arrays that OLE DB hands to its callers.
#pragma once

#include <windows.h>
#include <objbase.h>

#include <atomic>
#include <cstddef>

namespace orvsql {

// Live objects and server locks; the DLL may unload when it is zero.
extern std::atomic<long> g_moduleRefs;

// Held by every COM object of the provider for its lifetime.
class ModuleRef {
public:
    ModuleRef() noexcept { ++g_moduleRefs; }
    ModuleRef(const ModuleRef&) noexcept { ++g_moduleRefs; }
    ModuleRef& operator=(const ModuleRef&) = default;
    ~ModuleRef() { --g_moduleRefs; }
};

// Owns one reference on an interface.
template <class T>
class ComPtr {
public:
    ComPtr() noexcept = default;
    ComPtr(T* p) noexcept : m_p(p) {
        if (m_p) m_p->AddRef();
    }
    ComPtr(const ComPtr& other) noexcept : ComPtr(other.m_p) {}
    ComPtr(ComPtr&& other) noexcept : m_p(other.m_p) { other.m_p = nullptr; }
    ~ComPtr() { Reset(); }
    ComPtr& operator=(ComPtr other) noexcept {
        T* p = m_p;
        m_p = other.m_p;
        other.m_p = p;
        return *this;
    }
    void Reset() noexcept {
        T* p = m_p;
        m_p = nullptr;
        if (p) p->Release();
    }
    T* Get() const noexcept { return m_p; }
    T* operator->() const noexcept { return m_p; }
    explicit operator bool() const noexcept { return m_p != nullptr; }
    // For out-parameters: lets go of the held reference first.
    T** Put() noexcept {
        Reset();
        return &m_p;
    }
    T* Detach() noexcept {
        T* p = m_p;
        m_p = nullptr;
        return p;
    }

private:
    T* m_p = nullptr;
};

// A block of task memory that goes back to the allocator unless handed to the caller.
template <class T>
class TaskArray {
public:
    explicit TaskArray(size_t count) noexcept
        : m_p(count ? static_cast<T*>(CoTaskMemAlloc(count * sizeof(T))) : nullptr), m_wanted(count) {}
    ~TaskArray() { CoTaskMemFree(m_p); }
    TaskArray(const TaskArray&) = delete;
    TaskArray& operator=(const TaskArray&) = delete;
    bool Failed() const noexcept { return m_wanted != 0 && m_p == nullptr; }
    T* Get() const noexcept { return m_p; }
    T& operator[](size_t i) const noexcept { return m_p[i]; }
    T* Detach() noexcept {
        T* p = m_p;
        m_p = nullptr;
        return p;
    }

private:
    T* m_p;
    size_t m_wanted;
};

}  // namespace orvsql
