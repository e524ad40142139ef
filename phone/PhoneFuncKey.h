// "Software\<app>\PhoneFunc": flags the connection manager leaves for the connected phone.
#pragma once

#include <afx.h>

namespace rovezo::phone {

inline const wchar_t kPhoneFuncKey[] = L"PhoneFunc";

// True when the key exists and the value reads as a number other than 0. The key is
// opened for reading only, never created, and closed again.
bool PhoneFuncFlagSet(const wchar_t* pszValue);

}  // namespace rovezo::phone
