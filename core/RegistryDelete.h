// Removing registry values, for the writers of the suite's keys.
#pragma once

#include <windows.h>

namespace rovezo {

// True when the value is gone afterwards, also when it was never there.
bool DeleteValue(HKEY hKey, const wchar_t* pszName);

}  // namespace rovezo
