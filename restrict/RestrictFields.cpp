/*
 * Supplies the registry path, single-value read and open-or-create step on which the header's
 * table-driven templates run.
 */
#include "RestrictFields.h"

namespace rovezo {

CString RestrictKeyPath(const wchar_t* pszSubKey) {
    CString sub(L"Phone Editor\\Restrict\\");
    sub += pszSubKey;
    return AppRegistryPath(sub);
}

bool ReadRestrictValue(HKEY hKey, const wchar_t* pszName, int& nValue) {
    DWORD value = 0;
    if (!ReadNumber(hKey, pszName, value)) return false;
    // A stored 0xFFFFFFFF comes back as -1, undoing the cast in WriteRestrictions.
    nValue = static_cast<int>(value);
    return true;
}

UniqueKey OpenRestrictKeyForWriting(const CString& strPath) {
    UniqueKey key = OpenKey(HKEY_CURRENT_USER, strPath, KEY_WRITE);
    if (!key) key = CreateKey(HKEY_CURRENT_USER, strPath, KEY_WRITE);
    return key;
}

}  // namespace rovezo
