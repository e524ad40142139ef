// Reads one member of the current phone under its lock, so that no reader meets a
// value while the monitor thread replaces it.
#pragma once

#include <afxmt.h>

namespace rovezo::phone {

template <class T>
T ReadLocked(CCriticalSection& cs, const T& member) {
    CSingleLock lock(&cs, TRUE);
    return member;
}

}  // namespace rovezo::phone
