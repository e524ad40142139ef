// The keys of this test process that the connection manager writes: "CurrentPhone" and
// "PhoneFunc" under HKEY_CURRENT_USER, for the tests' raw access.
#pragma once

#include <string>

#include "support/RawRegistry.h"

namespace phone_test {

using namespace raw_registry;

// "Software\<test app key>\<leaf>".
std::wstring AppKey(const wchar_t* leaf);
inline std::wstring CurrentPhoneKey() { return AppKey(L"CurrentPhone"); }
inline std::wstring PhoneFuncKey() { return AppKey(L"PhoneFunc"); }

}  // namespace phone_test
