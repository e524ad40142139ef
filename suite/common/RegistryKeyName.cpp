#include "RegistryKeyName.h"

namespace suitecommon {

bool IsRegistryKeyName(const std::wstring& name) {
    return !name.empty() && name.size() <= 200 && name.front() != L'\\' && name.back() != L'\\' &&
           name.find(L"\\\\") == std::wstring::npos;
}

}  // namespace suitecommon
