// Test main: the application object exists before the first test, as in a program,
// and the registry keys of the process are removed after the last.
#include <gtest/gtest.h>
#include <windows.h>
#include <tlhelp32.h>

#include <algorithm>
#include <atomic>

#include "core/Handle.h"
#include "support/TestApp.h"
#include "support/Wait.h"

testing_support::CTestApp theTestApp;

namespace {

// The threads that have started running, by id; more than this many are not recorded.
constexpr long kRecordedThreads = 16384;
std::atomic<DWORD> g_startedThreads[kRecordedThreads];
std::atomic<long> g_startedCount{0};

// Runs on each new thread once it is fully started, before its own code.
void NTAPI OnThreadAttach(PVOID, DWORD reason, PVOID) {
    if (reason != DLL_THREAD_ATTACH) return;
    const long slot = g_startedCount++;
    if (slot < kRecordedThreads) g_startedThreads[slot] = GetCurrentThreadId();
}

__attribute__((section(".CRT$XLF"), used)) const PIMAGE_TLS_CALLBACK threadAttachCallback = OnThreadAttach;

bool HasStarted(DWORD threadId) {
    const long n = std::min(g_startedCount.load(), kRecordedThreads);
    for (long i = 0; i < n; ++i)
        if (g_startedThreads[i] == threadId) return true;
    return false;
}

// True when every other thread of this process has got past its start.
bool AllThreadsStarted() {
    HANDLE raw = CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0);
    if (raw == INVALID_HANDLE_VALUE) return true;
    const rovezo::UniqueHandle snapshot(raw);
    THREADENTRY32 entry{};
    entry.dwSize = sizeof entry;
    bool all = true;
    for (BOOL more = Thread32First(snapshot.Get(), &entry); more && all; more = Thread32Next(snapshot.Get(), &entry))
        all = entry.th32OwnerProcessID != GetCurrentProcessId() || entry.th32ThreadID == GetCurrentThreadId() ||
              HasStarted(entry.th32ThreadID);
    return all;
}

}  // namespace

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    int result = RUN_ALL_TESTS();
    theTestApp.DeleteRegistryKeys();
    // Wine can crash the whole process when it ends while one of its threads is still
    // starting (a monitor started by the last test, the test framework's trace watcher).
    testing_support::WaitUntil(AllThreadsStarted, 10000);
    return result;
}
