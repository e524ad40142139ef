// Owners of the platform's handles: one owner template, and one type per handle kind.
#pragma once

#include <windows.h>
#include <bcrypt.h>
#include <objbase.h>

namespace rovezo {

// Owns one handle of the kind its traits describe (its type, its empty value and how it
// is closed) and closes it once.
template <class Traits>
class Owner {
public:
    using Type = typename Traits::Type;

    Owner() noexcept = default;
    explicit Owner(Type h) noexcept : m_h(h) {}
    ~Owner() { Reset(); }
    Owner(Owner&& other) noexcept : m_h(other.Release()) {}
    Owner& operator=(Owner&& other) noexcept {
        if (this != &other) Reset(other.Release());
        return *this;
    }
    Owner(const Owner&) = delete;
    Owner& operator=(const Owner&) = delete;

    Type Get() const noexcept { return m_h; }
    explicit operator bool() const noexcept { return m_h != Traits::Empty(); }
    Type Release() noexcept {
        Type h = m_h;
        m_h = Traits::Empty();
        return h;
    }
    void Reset(Type h = Traits::Empty()) noexcept {
        if (m_h != Traits::Empty()) Traits::Close(m_h);
        m_h = h;
    }

private:
    Type m_h = Traits::Empty();
};

// Handles whose empty value is null, closed by the given function.
template <class T, auto pfnClose>
struct NullIsEmpty {
    using Type = T;
    static Type Empty() noexcept { return nullptr; }
    static void Close(Type h) noexcept { pfnClose(h); }
};

// Handles whose failed creation gives INVALID_HANDLE_VALUE, closed by the given function.
template <auto pfnClose>
struct InvalidIsEmpty {
    using Type = HANDLE;
    static Type Empty() noexcept { return INVALID_HANDLE_VALUE; }
    static void Close(Type h) noexcept { pfnClose(h); }
};

inline void CloseCryptAlgorithm(BCRYPT_ALG_HANDLE h) noexcept { BCryptCloseAlgorithmProvider(h, 0); }

// Events, threads, processes, mutexes.
using UniqueHandle = Owner<NullIsEmpty<HANDLE, &CloseHandle>>;
// Files, pipes and snapshots.
using UniqueFile = Owner<InvalidIsEmpty<&CloseHandle>>;
// A directory search of FindFirstFileW.
using UniqueFind = Owner<InvalidIsEmpty<&FindClose>>;
using UniqueKey = Owner<NullIsEmpty<HKEY, &RegCloseKey>>;
using UniqueModule = Owner<NullIsEmpty<HMODULE, &FreeLibrary>>;
using UniqueCryptAlgorithm = Owner<NullIsEmpty<BCRYPT_ALG_HANDLE, &CloseCryptAlgorithm>>;
using UniqueCryptHash = Owner<NullIsEmpty<BCRYPT_HASH_HANDLE, &BCryptDestroyHash>>;

// The thread's COM initialisation: true while this owner has to undo it.
struct ComInitTraits {
    using Type = bool;
    static Type Empty() noexcept { return false; }
    static void Close(Type) noexcept { CoUninitialize(); }
};
using ComInitialisation = Owner<ComInitTraits>;

// An unnamed auto-reset event, not signalled; empty when it cannot be created.
inline UniqueHandle CreateAutoResetEvent() { return UniqueHandle(CreateEventW(nullptr, FALSE, FALSE, nullptr)); }

// Initialises COM on the calling thread; the owner is empty when that failed (or the
// thread was already in another apartment), so that it undoes only what it did.
inline ComInitialisation InitialiseCom(DWORD dwCoInit) {
    return ComInitialisation(SUCCEEDED(CoInitializeEx(nullptr, dwCoInit)));
}

}  // namespace rovezo
