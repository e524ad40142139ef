/*
 * Supplies the basic exception classes, which are thrown as pointers, so a handler that finishes
 * with one calls Delete instead of deleting it directly.
 */
#include "afx.h"

#include <cwchar>

IMPLEMENT_DYNAMIC(CException, CObject)
IMPLEMENT_DYNAMIC(CMemoryException, CException)
IMPLEMENT_DYNAMIC(CInvalidArgException, CException)

CException::CException(BOOL bAutoDelete) : m_bAutoDelete(bAutoDelete) {}

void CException::Delete() {
    // The flag is false for the shared memory exception, which must survive being handled.
    if (m_bAutoDelete) delete this;
}

static BOOL CopyMessage(LPCWSTR text, LPWSTR out, UINT max, PUINT help) {
    if (help) *help = 0;
    if (!out || !max) return FALSE;
    wcsncpy(out, text, max - 1);
    // wcsncpy adds no terminator when it cuts the text, so the last position is set here: a buffer
    // of 5 receives four letters.
    out[max - 1] = 0;
    return TRUE;
}

BOOL CException::GetErrorMessage(LPWSTR out, UINT max, PUINT help) const {
    return CopyMessage(L"An unknown error occurred.", out, max, help);
}

// Out of memory there is no memory for a new exception: one static object serves.
CMemoryException::CMemoryException() : CException(FALSE) {}
BOOL CMemoryException::GetErrorMessage(LPWSTR out, UINT max, PUINT help) const {
    return CopyMessage(L"Out of memory.", out, max, help);
}

CInvalidArgException::CInvalidArgException() : CException(TRUE) {}
BOOL CInvalidArgException::GetErrorMessage(LPWSTR out, UINT max, PUINT help) const {
    return CopyMessage(L"Invalid argument.", out, max, help);
}

void AfxThrowMemoryException() {
    // Built on the first call and reused for every later throw.
    static CMemoryException s_memory;
    throw &s_memory;
}

void AfxThrowInvalidArgException() { throw new CInvalidArgException; }
