// The restriction keys of this process's own test key, for the tests' raw access.
#pragma once

#include <string>

#include "support/RawRegistry.h"

namespace restrict_tests {

using namespace raw_registry;

// "Software\<test key>\Phone Editor\Restrict\<sub>" below HKEY_CURRENT_USER.
std::wstring RestrictKey(const std::wstring& sub);

}  // namespace restrict_tests
