/*
 * Serializes an object array as a count followed by each element through the archive's object
 * tags, so null entries and repeated pointers come back as they were.
 */
#include "afxcoll.h"

IMPLEMENT_DYNAMIC(CPtrArray, CObject)
IMPLEMENT_SERIAL(CObArray, CObject, 0)

void CObArray::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        ar << static_cast<DWORD>(GetSize());
        for (INT_PTR i = 0; i < GetSize(); ++i) ar << GetAt(i);
    } else {
        DWORD count;
        ar >> count;
        // Loading replaces the present contents instead of appending to them.
        RemoveAll();
        for (DWORD i = 0; i < count; ++i) {
            CObject* pOb;
            ar >> pOb;
            Add(pOb);
        }
    }
}
