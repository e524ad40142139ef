// The tokens of the phone's two memories (MobileStorage's MOBILE_ME and MOBILE_SM), as
// the library's agent operations and phonebook restriction keys and the suite's agents,
// phone file and AT commands spell them.
#pragma once

namespace rovezo {

inline constexpr wchar_t kOwnMemoryToken[] = L"ME";  // the phone's own memory
inline constexpr wchar_t kSimMemoryToken[] = L"SM";  // the SIM card

}  // namespace rovezo
