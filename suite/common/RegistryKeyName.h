// The application registry key that the suite's programs take on their command lines.
#pragma once

#include <string>

namespace conmgr {

// Not empty, at most 200 characters, no empty part between "\" (so no "\" at either end).
bool IsRegistryKeyName(const std::wstring& name);

}  // namespace conmgr
