// The one object of the process: constructed once under racing first calls, and a
// process that used it ends promptly whatever its monitor thread is doing.
#include <ROVezo/CurrentPhone.h>
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "core/Handle.h"
#include "support/ProcessThreads.h"
#include "support/Wait.h"

namespace {

TEST(CurrentPhoneLifetimeTest, RacingFirstCallsConstructOneObjectWithOneMonitor) {
    const int threadsBefore = testing_support::ThreadsOfThisProcess();
    rovezo::UniqueHandle go(CreateEventW(nullptr, TRUE, FALSE, nullptr));
    constexpr int kCallers = 16;
    std::vector<CCurrentPhone*> seen(kCallers, nullptr);
    std::vector<std::thread> callers;
    for (int i = 0; i < kCallers; ++i)
        callers.emplace_back([&, i] {
            WaitForSingleObject(go.Get(), INFINITE);
            seen[i] = &CurrentPhone();
        });
    SetEvent(go.Get());
    for (std::thread& t : callers) t.join();
    for (CCurrentPhone* p : seen) EXPECT_EQ(p, &CurrentPhone());
    // The callers are gone; what is left beside the threads of before is one monitor.
    EXPECT_TRUE(
        testing_support::WaitUntil([&] { return testing_support::ThreadsOfThisProcess() == threadsBefore + 1; }, 5000))
        << testing_support::ThreadsOfThisProcess() << " threads, " << threadsBefore << " before";
}

TEST(CurrentPhoneLifetimeTest, ProcessEndsPromptly) {
    for (const wchar_t* mode : {L"idle", L"hung"}) {
        SCOPED_TRACE(mode == std::wstring(L"idle") ? "idle" : "held in a send");
        EXPECT_EQ(testing_support::RunProgram(L"phone_exit_probe.exe", mode, 30000), 0);
    }
}

}  // namespace
