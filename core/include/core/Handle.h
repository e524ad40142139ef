// Owners of the platform's kernel handles.
#pragma once

#include <windows.h>

namespace rovezo {

// Owns one kernel handle (event, thread, process) and closes it once.
class UniqueHandle {
public:
    UniqueHandle() noexcept = default;
    explicit UniqueHandle(HANDLE h) noexcept : m_h(h) {}
    ~UniqueHandle() { Reset(); }
    UniqueHandle(UniqueHandle&& other) noexcept : m_h(other.Release()) {}
    UniqueHandle& operator=(UniqueHandle&& other) noexcept {
        if (this != &other) Reset(other.Release());
        return *this;
    }
    UniqueHandle(const UniqueHandle&) = delete;
    UniqueHandle& operator=(const UniqueHandle&) = delete;

    HANDLE Get() const noexcept { return m_h; }
    explicit operator bool() const noexcept { return m_h != nullptr; }
    HANDLE Release() noexcept {
        HANDLE h = m_h;
        m_h = nullptr;
        return h;
    }
    void Reset(HANDLE h = nullptr) noexcept {
        if (m_h) CloseHandle(m_h);
        m_h = h;
    }

private:
    HANDLE m_h = nullptr;
};

// An unnamed auto-reset event, not signalled; empty when it cannot be created.
inline UniqueHandle CreateAutoResetEvent() { return UniqueHandle(CreateEventW(nullptr, FALSE, FALSE, nullptr)); }

}  // namespace rovezo
