// Three numbers and an ordered set of indexes that the applications pass around.
#pragma once

#include <windows.h>

#include <set>

#include "Export.h"

// The applications give the values their meaning; the library only copies and destroys
// the object. The set's elements are unsigned 32-bit values.
class ROVEZO_API CIndexHelper {
public:
    // All three values 0 and the set empty; the applications fill the public members.
    CIndexHelper();
    // A deep copy: a set of its own with the same elements. When memory runs out part-way
    // the elements copied so far are freed and std::bad_alloc reaches the caller.
    CIndexHelper(const CIndexHelper& other);
    ~CIndexHelper();
    CIndexHelper& operator=(const CIndexHelper&) = delete;

    // The applications' three values and their set of indexes.
    DWORD m_dwData1;
    DWORD m_dwData2;
    DWORD m_dwData3;
    std::set<DWORD> m_setIndexes;
};
