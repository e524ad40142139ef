/*
 * Reads one flag from the registry afresh on each call; failure and a stored 0 look alike.
 */
#include "PhoneFuncKey.h"

#include "core/Registry.h"

namespace rovezo::phone {

bool PhoneFuncFlagSet(const wchar_t* pszValue) {
    UniqueKey key = OpenKey(HKEY_CURRENT_USER, AppRegistryPath(kPhoneFuncKey), KEY_QUERY_VALUE);
    DWORD value = 0;
    return key && ReadNumber(key.Get(), pszValue, value) && value != 0;
}

}  // namespace rovezo::phone
