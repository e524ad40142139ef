// How a test hands an agent the password it should receive without the agent ever
// holding a second copy in the clear: as the hex SHA-256 of the password's UTF-16 text.
#pragma once

#include <string>
#include <string_view>

namespace suitecommon {

// Lower-case hex SHA-256 of the UTF-16LE bytes; empty when the platform cannot hash.
std::wstring PasswordDigest(std::wstring_view password);

}  // namespace suitecommon
