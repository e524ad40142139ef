// Typed collections of the framework layer (header-only templates).
#pragma once

#include "afxarray_.h"
#include "afxcoll.h"

// A pointer array of BASE_CLASS (such as CPtrArray) seen as pointers of TYPE.
template <class BASE_CLASS, class TYPE>
class CTypedPtrArray : public BASE_CLASS {
public:
    TYPE GetAt(INT_PTR i) const { return static_cast<TYPE>(BASE_CLASS::GetAt(i)); }
    TYPE& ElementAt(INT_PTR i) { return reinterpret_cast<TYPE&>(BASE_CLASS::ElementAt(i)); }
    void SetAt(INT_PTR i, TYPE ptr) { BASE_CLASS::SetAt(i, ptr); }
    INT_PTR Add(TYPE ptr) { return BASE_CLASS::Add(ptr); }
    void InsertAt(INT_PTR i, TYPE ptr, INT_PTR nCount = 1) { BASE_CLASS::InsertAt(i, ptr, nCount); }
    TYPE operator[](INT_PTR i) const { return GetAt(i); }
    TYPE& operator[](INT_PTR i) { return ElementAt(i); }
};
