// Memory managers for the string managers: IAtlMemMgr, the C runtime's heap
// (CCRTHeap) and a private heap of the platform (CWin32Heap).
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
#include <cstdlib>
#include <malloc.h>

// Puts one allocate, free, reallocate and size interface over two heaps, so a string manager can
// draw its blocks from either. One implementation forwards straight to the C runtime; the other
// calls the platform heap behind a handle and tracks whether its destructor must destroy that
// heap. A block must go back to the heap that handed it out, since neither knows the other's
// blocks.
class IAtlMemMgr {
public:
    virtual void* Allocate(size_t nBytes) = 0;
    virtual void Free(void* p) = 0;
    virtual void* Reallocate(void* p, size_t nBytes) = 0;
    virtual size_t GetSize(void* p) = 0;

protected:
    ~IAtlMemMgr() = default;
};

class CCRTHeap : public IAtlMemMgr {
public:
    void* Allocate(size_t nBytes) override { return std::malloc(nBytes); }
    void Free(void* p) override { std::free(p); }
    void* Reallocate(void* p, size_t nBytes) override { return std::realloc(p, nBytes); }
    size_t GetSize(void* p) override { return _msize(p); }
};

// Owns a heap it creates (or is given to own) and destroys it with itself.
class CWin32Heap : public IAtlMemMgr {
public:
    CWin32Heap() noexcept = default;
    explicit CWin32Heap(HANDLE hHeap) noexcept : m_hHeap(hHeap), m_bOwnHeap(false) {}
    CWin32Heap(DWORD dwFlags, size_t nInitialSize, size_t nMaxSize = 0)
        : m_hHeap(HeapCreate(dwFlags, nInitialSize, nMaxSize)), m_bOwnHeap(true) {}
    ~CWin32Heap() {
        // HeapDestroy releases the heap's remaining blocks too, so texts whose characters live
        // here must be gone first.
        if (m_bOwnHeap && m_hHeap) HeapDestroy(m_hHeap);
    }
    CWin32Heap(const CWin32Heap&) = delete;
    CWin32Heap& operator=(const CWin32Heap&) = delete;

    void Attach(HANDLE hHeap, bool bTakeOwnership) noexcept {
        m_hHeap = hHeap;
        m_bOwnHeap = bTakeOwnership;
    }
    HANDLE Detach() noexcept {
        HANDLE h = m_hHeap;
        m_hHeap = nullptr;
        // Ownership leaves with the handle: the destructor no longer touches the heap, and the
        // caller has to destroy it.
        m_bOwnHeap = false;
        return h;
    }

    void* Allocate(size_t nBytes) override { return m_hHeap ? HeapAlloc(m_hHeap, 0, nBytes) : nullptr; }
    void Free(void* p) override {
        if (p && m_hHeap) HeapFree(m_hHeap, 0, p);
    }
    void* Reallocate(void* p, size_t nBytes) override {
        // HeapReAlloc, unlike realloc, does not accept a null block, so that case becomes a plain
        // allocation.
        if (!p) return Allocate(nBytes);
        return m_hHeap ? HeapReAlloc(m_hHeap, 0, p, nBytes) : nullptr;
    }
    size_t GetSize(void* p) override { return m_hHeap ? HeapSize(m_hHeap, 0, p) : 0; }

    HANDLE m_hHeap = nullptr;
    bool m_bOwnHeap = false;
};
