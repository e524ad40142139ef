// The keys of the phone settings store: "software\<app>\CurrentPhone\<section>" under
// HKEY_CURRENT_USER, each opened for reading and writing and created when missing
// (all but "software"). The caller owns and closes what it gets.
#pragma once

#include "core/Registry.h"

namespace rovezo::phone {

UniqueKey OpenSettingsKey();
// Empty for a null or empty section: the store's entries live only in subkeys.
UniqueKey OpenSectionKey(const wchar_t* pszSection);

}  // namespace rovezo::phone
