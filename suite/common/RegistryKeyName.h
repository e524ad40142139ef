// The application registry key that the suite's programs take on their command lines.
#pragma once

#include <string>

namespace suitecommon {

// The registry key of the suite's applications, whose "CommonPath" the installer writes:
// the suite's programs use it when given none.
constexpr const wchar_t* kSuiteRegistryKey = ROVEZO_SUITE_REGISTRY_KEY;

// Not empty, at most 200 characters, no empty part between "\" (so no "\" at either end).
bool IsRegistryKeyName(const std::wstring& name);

}  // namespace suitecommon
