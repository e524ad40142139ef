/*
 * Builds key paths below the test application's own software key.
 */
#include "PhoneRegistry.h"

#include "support/TestApp.h"

namespace phone_test {

std::wstring AppKey(const wchar_t* leaf) { return testing_support::TestApp().SoftwareKey() + L"\\" + leaf; }

}  // namespace phone_test
