/*
 * Joins two path parts, trimming copies so that the arguments stay unchanged.
 */
#include <VIRev.h>

CString operator^(const CString& strFolder, const CString& strName) {
    CString strLeft = strFolder;
    strLeft.TrimRight(L"\\/");
    CString strRight = strName;
    strRight.TrimLeft(L"\\/");
    return strLeft + L'\\' + strRight;
}
