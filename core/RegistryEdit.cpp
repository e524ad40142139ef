/*
 * Queries the size of a value and deletes values and subkeys; a null key gives false without a
 * registry call.
 */
#include "core/RegistryEdit.h"

namespace rovezo {

bool QueryValueSize(HKEY hKey, const wchar_t* pszName, DWORD& rBytes) {
    rBytes = 0;
    return hKey && RegQueryValueExW(hKey, pszName, nullptr, nullptr, nullptr, &rBytes) == ERROR_SUCCESS;
}

bool DeleteValue(HKEY hKey, const wchar_t* pszName) { return hKey && RegDeleteValueW(hKey, pszName) == ERROR_SUCCESS; }

// RegDeleteKeyW refuses a subkey that has subkeys of its own.
bool DeleteSubKey(HKEY hKey, const wchar_t* pszSubKey) {
    // An empty name would delete the key itself.
    return hKey && pszSubKey && *pszSubKey && RegDeleteKeyW(hKey, pszSubKey) == ERROR_SUCCESS;
}

}  // namespace rovezo
