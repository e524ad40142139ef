// Untyped collections of the framework layer.
#pragma once

#include "afxarray_.h"

// An array of void*. It holds the pointers only, never what they point to.
class AFX_API CPtrArray : public CArray<void*, void*> {
    DECLARE_DYNAMIC(CPtrArray)
public:
    CPtrArray() = default;
};
