// The organiser flags of "Software\<app>\PhoneFunc" as last read. The monitor thread
// reads them again whenever the key changes; the capabilities computed at the next change
// of the phone take them from here, so no registry call runs under the snapshot's lock.
#pragma once

#include <windows.h>

#include <cstddef>

namespace rovezo::phone {

struct PhoneFuncFlags {
    static constexpr size_t kCount = 6;
    bool bRead[kCount] = {};  // false: the value was missing or unreadable
    DWORD nValue[kCount] = {};
};

}  // namespace rovezo::phone
