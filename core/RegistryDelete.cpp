/*
 * Deletes a registry value, taking ERROR_FILE_NOT_FOUND as success; a null key gives false.
 */
#include "core/RegistryDelete.h"

namespace rovezo {

bool DeleteValue(HKEY hKey, const wchar_t* pszName) {
    if (!hKey) return false;
    LONG status = RegDeleteValueW(hKey, pszName);
    return status == ERROR_SUCCESS || status == ERROR_FILE_NOT_FOUND;
}

}  // namespace rovezo
