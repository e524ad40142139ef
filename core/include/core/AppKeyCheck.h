// The check that a process-wide object is not made before the application set its
// registry key, which would bind it to the wrong key for the rest of the process.
#pragma once

namespace rovezo {

// True when the application object has a registry key. Otherwise false, after a debug
// trace (OutputDebugString) naming pszUser and the key path it binds to instead,
// "Software\<pszSubPath>" without the application's part.
bool CheckAppRegistryKey(const wchar_t* pszUser, const wchar_t* pszSubPath);

}  // namespace rovezo
