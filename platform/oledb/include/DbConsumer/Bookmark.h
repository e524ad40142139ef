// Bookmarks: the bytes a provider gives a row so that the consumer can return to it.
#pragma once

#include "InterfacePtr.h"

#include <cstring>
#include <new>

class CBookmarkBase {
public:
    virtual DBLENGTH GetSize() const = 0;
    virtual BYTE* GetBuffer() const = 0;
    // Room for cbMax bytes; false when it cannot be had.
    virtual bool Reserve(DBLENGTH cbMax) = 0;
    // The number of bytes that hold the bookmark, at most the room reserved.
    virtual void SetSize(DBLENGTH cbSize) = 0;

protected:
    CBookmarkBase() = default;
    CBookmarkBase(const CBookmarkBase&) = default;
    CBookmarkBase& operator=(const CBookmarkBase&) = default;
    ~CBookmarkBase() = default;
};

// A bookmark of exactly nSize bytes, kept in place.
template <DBLENGTH nSize = 0>
class CBookmark : public CBookmarkBase {
public:
    CBookmark() noexcept { std::memset(m_rgBuffer, 0, nSize); }
    DBLENGTH GetSize() const override { return nSize; }
    BYTE* GetBuffer() const override { return const_cast<BYTE*>(m_rgBuffer); }
    bool Reserve(DBLENGTH cbMax) override { return cbMax <= nSize; }
    void SetSize(DBLENGTH) override {}

    // Where the bytes lie in the object and how many, for a binding of the bookmark column.
    static constexpr DBLENGTH BookmarkSize() { return nSize; }
    static DBBYTEOFFSET ValueOffset() {
        static const CBookmark probe;
        return static_cast<DBBYTEOFFSET>(probe.m_rgBuffer - reinterpret_cast<const BYTE*>(&probe));
    }

private:
    BYTE m_rgBuffer[nSize];
};

// A bookmark of any size, on the heap: the provider's row bookmarks, or one of the
// standard one-byte bookmarks DBBMK_FIRST and DBBMK_LAST.
template <>
class CBookmark<0> : public CBookmarkBase {
public:
    CBookmark() noexcept = default;
    explicit CBookmark(BYTE bStandard) {
        if (Reserve(1)) {
            *m_pBuffer = bStandard;
            m_nSize = 1;
        }
    }
    CBookmark(const CBookmark& other) { *this = other; }
    CBookmark& operator=(const CBookmark& other) {
        if (this != &other && Reserve(other.m_nSize)) {
            if (other.m_nSize) std::memcpy(m_pBuffer, other.m_pBuffer, other.m_nSize);
            m_nSize = other.m_nSize;
        }
        return *this;
    }
    ~CBookmark() { delete[] m_pBuffer; }

    DBLENGTH GetSize() const override { return m_nSize; }
    BYTE* GetBuffer() const override { return m_pBuffer; }
    bool Reserve(DBLENGTH cbMax) override {
        m_nSize = 0;
        if (cbMax <= m_cbCapacity) return true;
        BYTE* p = new (std::nothrow) BYTE[cbMax];
        if (!p) return false;
        delete[] m_pBuffer;
        m_pBuffer = p;
        m_cbCapacity = cbMax;
        return true;
    }
    void SetSize(DBLENGTH cbSize) override { m_nSize = cbSize <= m_cbCapacity ? cbSize : m_cbCapacity; }

private:
    BYTE* m_pBuffer = nullptr;
    DBLENGTH m_nSize = 0;
    DBLENGTH m_cbCapacity = 0;
};
