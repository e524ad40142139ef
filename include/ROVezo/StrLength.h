// A text type paired with a length. Its constructor belongs to the companion library
// VIRev; this library supplies construction without arguments and assignment.
#pragma once

#include <VIRev.h>

#include "Export.h"

class CStrLength {
public:
    // The same as CStrLength(StrType 0, 0); used for arrays among others.
    ROVEZO_API CStrLength();
    VIREV_API CStrLength(StrType eType, unsigned long nLength = 0);
    CStrLength(const CStrLength&) = default;
    ROVEZO_API CStrLength& operator=(const CStrLength& other);

    int m_nFirst;             // the text type
    unsigned long m_nSecond;  // the length
};
