// The library's one way to the registry: an owned key and the readers and writers
// of its values, with the conventions every subsystem follows (fixed buffers,
// numbers read as 32 bits whatever their type, failures as a "not read").
#pragma once

#include <afx.h>
#include <windows.h>

#include "core/Handle.h"

namespace rovezo {

// The key opened; empty when it cannot be opened.
UniqueKey OpenKey(HKEY hRoot, const wchar_t* pszPath, REGSAM samRights);
// The key opened, created when missing (non-volatile, no class, default security).
UniqueKey CreateKey(HKEY hRoot, const wchar_t* pszPath, REGSAM samRights);

// "Software\<application's registry key>\<pszSubPath>". With no application object
// or no registry key set, the application's part and its separator are left out.
CString AppRegistryPath(const wchar_t* pszSubPath);

// A text value of any registry type read into a buffer of nBufferBytes bytes, the
// terminating null included. The text ends at its first null or at the end of its data.
// False, with rText empty, when the value is missing, unreadable or does not fit.
bool ReadText(HKEY hKey, const wchar_t* pszName, DWORD nBufferBytes, CString& rText);

// A 32-bit number of any registry type: the variable is 0 before the read, so data
// shorter than 4 bytes fills only its low bytes. False, with rValue 0, when the value
// is missing, unreadable or longer than 4 bytes.
bool ReadNumber(HKEY hKey, const wchar_t* pszName, DWORD& rValue);

// Writes a 4-byte REG_DWORD or a REG_SZ (its terminating null included).
bool WriteNumber(HKEY hKey, const wchar_t* pszName, DWORD nValue);
bool WriteText(HKEY hKey, const wchar_t* pszName, const wchar_t* pszText);

}  // namespace rovezo
