// Text limits of the phone's fields, in characters: no wider than the PC-side columns the
// agents copy them into (checked by the agent programs' tests).
#pragma once

#include <cstddef>

namespace phonemodel {

constexpr size_t kShortText = 50;
constexpr size_t kText = 127;
constexpr size_t kLongText = 254;
constexpr size_t kProfileName = 47;

}  // namespace phonemodel
