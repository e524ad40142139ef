#include "ProcessThreads.h"

#include <windows.h>
#include <tlhelp32.h>

#include "core/Handle.h"

namespace testing_support {

int ThreadsOfThisProcess() {
    rovezo::UniqueFile snapshot(CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0));
    if (!snapshot) return -1;
    int count = 0;
    THREADENTRY32 entry{};
    entry.dwSize = sizeof entry;
    for (BOOL more = Thread32First(snapshot.Get(), &entry); more; more = Thread32Next(snapshot.Get(), &entry))
        count += entry.th32OwnerProcessID == GetCurrentProcessId();
    return count;
}

}  // namespace testing_support
