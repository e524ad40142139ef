// Untyped collections of the framework layer.
#pragma once

#include "afxarray_.h"

// An array of void*. It holds the pointers only, never what they point to.
class AFX_API CPtrArray : public CArray<void*, void*> {
    DECLARE_DYNAMIC(CPtrArray)
public:
    CPtrArray() = default;
};

// An array of CObject*. It holds the pointers only; Serialize stores and loads the
// objects they point to.
class AFX_API CObArray : public CArray<CObject*, CObject*> {
    DECLARE_SERIAL(CObArray)
public:
    CObArray() = default;
    void Serialize(CArchive& ar) override;
};
