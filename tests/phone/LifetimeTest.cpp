// The one object of the process: constructed once under racing first calls, and a
// process that used it ends promptly whatever its monitor thread is doing.
#include <ROVezo/CurrentPhone.h>
#include <gtest/gtest.h>
#include <tlhelp32.h>

#include <thread>
#include <vector>

#include "support/Wait.h"

namespace {

int ThreadsOfThisProcess() {
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0);
    if (snapshot == INVALID_HANDLE_VALUE) return -1;
    int count = 0;
    THREADENTRY32 entry{};
    entry.dwSize = sizeof entry;
    for (BOOL more = Thread32First(snapshot, &entry); more; more = Thread32Next(snapshot, &entry))
        count += entry.th32OwnerProcessID == GetCurrentProcessId();
    CloseHandle(snapshot);
    return count;
}

TEST(CurrentPhoneLifetimeTest, RacingFirstCallsConstructOneObjectWithOneMonitor) {
    const int threadsBefore = ThreadsOfThisProcess();
    HANDLE go = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    constexpr int kCallers = 16;
    std::vector<CCurrentPhone*> seen(kCallers, nullptr);
    std::vector<std::thread> callers;
    for (int i = 0; i < kCallers; ++i)
        callers.emplace_back([&, i] {
            WaitForSingleObject(go, INFINITE);
            seen[i] = &CurrentPhone();
        });
    SetEvent(go);
    for (std::thread& t : callers) t.join();
    CloseHandle(go);
    for (CCurrentPhone* p : seen) EXPECT_EQ(p, &CurrentPhone());
    // The callers are gone; what is left beside the threads of before is one monitor.
    EXPECT_TRUE(testing_support::WaitUntil([&] { return ThreadsOfThisProcess() == threadsBefore + 1; }, 5000))
        << ThreadsOfThisProcess() << " threads, " << threadsBefore << " before";
}

TEST(CurrentPhoneLifetimeTest, ProcessEndsPromptly) {
    for (const wchar_t* mode : {L"idle", L"hung"}) {
        SCOPED_TRACE(mode == std::wstring(L"idle") ? "idle" : "held in a send");
        EXPECT_EQ(testing_support::RunProgram(L"phone_exit_probe.exe", mode, 30000), 0);
    }
}

}  // namespace
