// CArray, the framework's growable array (header-only template).
#pragma once

#include "afx.h"
#include <cstdlib>
#include <new>
#include <utility>

// A growable array of TYPE; elements are passed in as ARG_TYPE.
// Positions outside the array throw CInvalidArgException*; removals are clamped.
template <class TYPE, class ARG_TYPE = const TYPE&>
class CArray : public CObject {
public:
    CArray() = default;
    CArray(const CArray& other) { Copy(other); }
    CArray& operator=(const CArray& other) {
        if (this != &other) Copy(other);
        return *this;
    }
    ~CArray() override {
        // The storage comes from malloc, so free runs no destructors; the elements must be
        // destroyed first.
        SetSize(0);
        std::free(m_pData);
    }

    INT_PTR GetSize() const { return m_nSize; }
    INT_PTR GetCount() const { return m_nSize; }
    BOOL IsEmpty() const { return m_nSize == 0; }
    INT_PTR GetUpperBound() const { return m_nSize - 1; }

    const TYPE& GetAt(INT_PTR i) const {
        Check(i);
        return m_pData[i];
    }
    TYPE& GetAt(INT_PTR i) {
        Check(i);
        return m_pData[i];
    }
    void SetAt(INT_PTR i, ARG_TYPE value) {
        Check(i);
        m_pData[i] = value;
    }
    TYPE& ElementAt(INT_PTR i) { return GetAt(i); }
    const TYPE& ElementAt(INT_PTR i) const { return GetAt(i); }
    const TYPE& operator[](INT_PTR i) const { return GetAt(i); }
    TYPE& operator[](INT_PTR i) { return GetAt(i); }
    // Null until the first growth; a later Grow moves the elements and leaves earlier pointers
    // dangling.
    const TYPE* GetData() const { return m_pData; }
    TYPE* GetData() { return m_pData; }

    // At most one of the two loops runs. New elements are value-initialised, so numbers and
    // pointers start at zero; shrinking destroys elements but keeps the capacity.
    void SetSize(INT_PTR nNewSize, INT_PTR /*nGrowBy*/ = -1) {
        if (nNewSize < 0) AfxThrowInvalidArgException();
        if (nNewSize > m_nMaxSize) Grow(nNewSize);
        for (INT_PTR i = m_nSize; i < nNewSize; ++i) new (&m_pData[i]) TYPE();
        for (INT_PTR i = nNewSize; i < m_nSize; ++i) m_pData[i].~TYPE();
        m_nSize = nNewSize;
    }
    void FreeExtra() {}
    void RemoveAll() { SetSize(0); }

    INT_PTR Add(ARG_TYPE value) {
        if (m_nSize == m_nMaxSize) {
            TYPE copy(value);  // the value may live inside this array
            Grow(m_nSize + 1);
            new (&m_pData[m_nSize]) TYPE(std::move(copy));
        } else {
            new (&m_pData[m_nSize]) TYPE(value);
        }
        return m_nSize++;
    }
    INT_PTR Append(const CArray& src) {
        INT_PTR first = m_nSize;
        // The copy fixes the count, so appending an array of 3 to itself ends at 6 instead of
        // chasing its own growing size.
        CArray copy(src);
        for (INT_PTR i = 0; i < copy.m_nSize; ++i) Add(copy.m_pData[i]);
        return first;
    }
    void Copy(const CArray& src) {
        if (this == &src) return;
        SetSize(0);
        for (INT_PTR i = 0; i < src.m_nSize; ++i) Add(src.m_pData[i]);
    }
    void InsertAt(INT_PTR nIndex, ARG_TYPE value, INT_PTR nCount = 1) {
        if (nIndex < 0 || nCount < 0) AfxThrowInvalidArgException();
        // Taken before any resizing, since the value may be an element that is about to move.
        TYPE copy(value);
        // An index past the end fills the gap with default elements: size 2 with one insert at 5
        // gives size 6.
        if (nIndex > m_nSize) SetSize(nIndex);
        SetSize(m_nSize + nCount);
        // Runs from the back so no element is overwritten before it moves: inserting 2 at index 1
        // of 4 moves 3 to 5, 2 to 4, then 1 to 3.
        for (INT_PTR i = m_nSize - 1; i >= nIndex + nCount; --i) m_pData[i] = std::move(m_pData[i - nCount]);
        for (INT_PTR i = nIndex; i < nIndex + nCount; ++i) m_pData[i] = copy;
    }
    void RemoveAt(INT_PTR nIndex, INT_PTR nCount = 1) {
        if (nIndex < 0 || nIndex >= m_nSize || nCount <= 0) return;
        // Compared by subtraction, as nIndex + nCount could overflow for a huge count.
        if (nCount > m_nSize - nIndex) nCount = m_nSize - nIndex;
        for (INT_PTR i = nIndex; i + nCount < m_nSize; ++i) m_pData[i] = std::move(m_pData[i + nCount]);
        SetSize(m_nSize - nCount);
    }

private:
    void Check(INT_PTR i) const {
        if (i < 0 || i >= m_nSize) AfxThrowInvalidArgException();
    }
    void Grow(INT_PTR nNeeded) {
        // Caps the block at 0x7FFFFFFF bytes, 536870911 elements of 4 bytes, so the size
        // multiplication cannot overflow.
        const INT_PTR nLimit = static_cast<INT_PTR>(0x7FFFFFFF / sizeof(TYPE));
        if (nNeeded <= 0 || nNeeded > nLimit) AfxThrowMemoryException();
        // Doubling keeps repeated Add cheap: 4, 8, 16. A larger request wins, so 100 from 8 gives
        // 100.
        INT_PTR nNew = m_nMaxSize < nLimit / 2 ? m_nMaxSize * 2 : nLimit;
        if (nNew < 4) nNew = 4;
        if (nNew < nNeeded) nNew = nNeeded;
        TYPE* pNew = static_cast<TYPE*>(std::malloc(static_cast<size_t>(nNew) * sizeof(TYPE)));
        if (!pNew) AfxThrowMemoryException();
        // Each element is moved by its constructor, because a raw byte copy would break types that
        // are not trivially copyable.
        for (INT_PTR i = 0; m_pData && i < m_nSize; ++i) {
            new (&pNew[i]) TYPE(std::move(m_pData[i]));
            m_pData[i].~TYPE();
        }
        std::free(m_pData);
        m_pData = pNew;
        m_nMaxSize = nNew;
    }

    TYPE* m_pData = nullptr;
    INT_PTR m_nSize = 0;
    // Only slots below m_nSize hold constructed objects; those up to m_nMaxSize are raw memory.
    INT_PTR m_nMaxSize = 0;
};
