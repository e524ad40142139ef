// CCriticalSection and CSingleLock.
#include <afxmt.h>

#include <gtest/gtest.h>

namespace {

CCriticalSection g_cs;
int g_counter = 0;

DWORD WINAPI Increment(LPVOID) {
    for (int i = 0; i < 1000; i++) {
        // Constructing the lock object does not enter the section; the explicit Lock does.
        CSingleLock singleLock(&g_cs);
        singleLock.Lock();
        if (singleLock.IsLocked()) g_counter++;
        singleLock.Unlock();
    }
    return 0;
}

TEST(SyncExamples, ThreadsCountUnderOneLock) {
    HANDLE threads[4];
    for (HANDLE& h : threads) h = CreateThread(nullptr, 0, Increment, nullptr, 0, nullptr);
    // Waits for all four threads, so the counter can then be read without the lock: 4 * 1000 =
    // 4000.
    WaitForMultipleObjects(4, threads, TRUE, INFINITE);
    for (HANDLE h : threads) CloseHandle(h);
    ASSERT(g_counter == 4000);
}

TEST(SyncExamples, LockForAScope) {
    CCriticalSection cs;
    {
        CSingleLock lock(&cs, TRUE);
        ASSERT(lock.IsLocked());
        // Each further entry by the owner needs its own Unlock; the first entry is given back when
        // the lock object leaves the scope.
        VERIFY(cs.Lock());  // the owner may enter again
        cs.Unlock();
    }
    CSingleLock later(&cs);
    ASSERT(!later.IsLocked());
    VERIFY(later.Lock());
    VERIFY(later.Unlock());
}

}  // namespace
