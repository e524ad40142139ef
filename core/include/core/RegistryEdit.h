// Registry operations beyond reading and writing one value: the size of a value's
// data and the deletion of a value or of a key that has no subkeys.
#pragma once

#include <windows.h>

namespace rovezo {

// The size in bytes of the value's data; false when the value is missing or unreadable.
bool QueryValueSize(HKEY hKey, const wchar_t* pszName, DWORD& rBytes);

// True when the value was there and is gone.
bool DeleteValue(HKEY hKey, const wchar_t* pszName);

// Deletes the subkey when it has no subkeys of its own; true when it was there and is gone.
// A null or empty name deletes nothing.
bool DeleteSubKey(HKEY hKey, const wchar_t* pszSubKey);

}  // namespace rovezo
