// Two agents loading the phonebook into one new database at once: the first holds it
// while its window takes the last report of its entries slowly, the second starts
// meanwhile from another phone. Whatever the interleaving, each table ends holding one
// whole batch.
#include "support/SuiteFixture.h"
#include "AgentProgress.h"
#include "PhoneFile.h"
#include "SuiteDatabases.h"
#include "core/Handle.h"
#include "core/Registry.h"
#include "support/RecordingWindow.h"
#include "support/TestApp.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace {

using suite_testing::CapturedRun;

const UINT kProgress = RegisterWindowMessageW(OVWM_AGENT_PROGRESS_NAME);

// "/WND:<window> /OP:Load /MEM:ALL", the window as the launcher writes it.
std::wstring LoadAllSwitches(HWND window) {
    wchar_t text[64];
    swprintf(text, 64, L"/WND:%lX /OP:Load /MEM:ALL", static_cast<unsigned long>(reinterpret_cast<UINT_PTR>(window)));
    return text;
}

// A phone of count contacts named "<stem> <n>" in the group "<stem>s".
std::wstring MakePhone(const std::wstring& folder, const std::wstring& stem, int count) {
    phonemodel::Phone phone;
    phone.groups.push_back({1, stem + L"s", L""});
    for (int i = 1; i <= count; ++i) {
        phonemodel::Contact c;
        c.index = i;
        c.group = stem + L"s";
        c.name = stem + L" " + std::to_wstring(i);
        c.number = L"+49 " + std::to_wstring(i);
        phone.contacts.push_back(c);
    }
    const std::wstring path = folder + L"\\" + stem + L".phone";
    std::wstring why;
    EXPECT_TRUE(simphone::SavePhone(path, phone, why)) << std::string(why.begin(), why.end());
    return path;
}

// The agents read the connected phone's file from here when they start.
void ConnectPhoneFile(const std::wstring& phone) {
    rovezo::UniqueKey key = rovezo::OpenKey(HKEY_CURRENT_USER, rovezo::AppRegistryPath(L"CurrentPhone"), KEY_SET_VALUE);
    ASSERT_TRUE(rovezo::WriteText(key.Get(), L"PhoneFile", phone.c_str()));
}

// Every row holds a contact of the stem's phone, each index once, and there are count of them.
void ExpectOnlyPhone(const std::vector<std::wstring>& rows, const std::wstring& stem, size_t count) {
    EXPECT_EQ(rows.size(), count);
    std::vector<bool> seen(count + 1, false);
    for (const std::wstring& row : rows) {
        // "ME <index>|<stem> <index>|..."
        size_t bar = row.find(L'|');
        ASSERT_EQ(row.compare(bar + 1, stem.size() + 1, stem + L" "), 0) << std::string(row.begin(), row.end());
        size_t index = std::stoul(row.substr(3, bar - 3));
        ASSERT_LE(index, count);
        EXPECT_FALSE(seen[index]) << index;
        seen[index] = true;
    }
}

class ConcurrentAgents : public ::testing::Test {
protected:
    void SetUp() override {
        m_first = MakePhone(m_suite.Common(), L"First", 2000);
        m_second = MakePhone(m_suite.Common(), L"Second", 500);
        ASSERT_EQ(suite_testing::RunConMgr(L"connect model=N970 sn=1 port=3 \"phone=" + m_first + L"\"").exitCode, 0);
    }
    void TearDown() override { testing_support::TestApp().DeleteRegistryKeys(); }

    // The first agent, on a window that holds the last report of its entries, which the
    // agent waits for inside its transaction; returns once it is inside its work, having
    // read the first phone.
    std::thread StartSlowFirst(CapturedRun& run) {
        std::thread agent(
            [this, &run] { run = m_suite.RunAgent(L"PBLoadObex.exe", LoadAllSwitches(m_slow.Handle())); });
        EXPECT_TRUE(m_slow.WaitForCount(kProgress, 1, 60000));
        ConnectPhoneFile(m_second);
        Sleep(300);
        return agent;
    }

    suite_testing::SuiteFolder m_suite;
    std::wstring m_first, m_second;
    testing_support::RecordingWindow m_slow{[](UINT message, WPARAM done, LPARAM all) -> LRESULT {
        if (message == kProgress && done == 2000 && all == 2000) Sleep(3000);  // within the agent's send time-out
        return 0;
    }};
};

TEST_F(ConcurrentAgents, SecondLoadWaitsForTheFirstAndReplacesItWhole) {
    CapturedRun first, second;
    std::thread slow = StartSlowFirst(first);
    second = m_suite.RunAgent(L"PBLoadObex.exe", LoadAllSwitches(nullptr));
    slow.join();
    EXPECT_EQ(first.exitCode, suitecommon::kAgentSucceeded) << first.output;
    EXPECT_EQ(second.exitCode, suitecommon::kAgentSucceeded) << second.output;
    ExpectOnlyPhone(suite_testing::PhonebookRows(m_suite.Common()), L"Second", 500);
    EXPECT_EQ(suite_testing::GroupRows(m_suite.Common()), (std::vector<std::wstring>{L"1|Seconds|"}));
}

TEST_F(ConcurrentAgents, SecondLoadKilledBeforeItsCommitLeavesTheFirstWhole) {
    rovezo::UniqueHandle written(CreateEventW(nullptr, TRUE, FALSE, nullptr));
    testing_support::RecordingWindow watcher([&written](UINT message, WPARAM done, LPARAM all) -> LRESULT {
        if (message == kProgress && done == 500 && all == 500) {
            SetEvent(written.Get());
            Sleep(3000);  // holds the agent with all its entries written, before its commit, until it is killed
        }
        return 0;
    });
    CapturedRun first;
    std::thread slow = StartSlowFirst(first);
    std::wstring line = m_suite.Agent(L"PBLoadObex.exe") + L" " + LoadAllSwitches(watcher.Handle());
    STARTUPINFOW si{};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi{};
    ASSERT_TRUE(CreateProcessW(m_suite.Agent(L"PBLoadObex.exe").c_str(), &line[0], nullptr, nullptr, FALSE, 0, nullptr,
                               nullptr, &si, &pi));
    rovezo::UniqueHandle process(pi.hProcess), thread(pi.hThread);
    HANDLE waits[2] = {written.Get(), process.Get()};
    EXPECT_EQ(WaitForMultipleObjects(2, waits, FALSE, 90000), WAIT_OBJECT_0);
    TerminateProcess(process.Get(), 9);
    WaitForSingleObject(process.Get(), 10000);
    slow.join();
    EXPECT_EQ(first.exitCode, suitecommon::kAgentSucceeded) << first.output;
    ExpectOnlyPhone(suite_testing::PhonebookRows(m_suite.Common()), L"First", 2000);
    EXPECT_EQ(suite_testing::GroupRows(m_suite.Common()), (std::vector<std::wstring>{L"1|Firsts|"}));
}

// Another program holds the database for longer than the agent waits: the agent gives
// up with its own exit code and the table is as it was.
TEST_F(ConcurrentAgents, LoadThatCannotStartExitsBusyAndChangesNothing) {
    rovezo::ComInitialisation com = rovezo::InitialiseCom(COINIT_APARTMENTTHREADED);
    CreateDirectoryW((m_suite.Common() + L"\\Data").c_str(), nullptr);
    suitecommon::CSuiteDatabase holder;
    ASSERT_EQ(holder.Open(suitecommon::DatabaseFile(m_suite.Common().c_str(), suitecommon::kPhonebookTable.database)),
              S_OK);
    ASSERT_EQ(holder.EnsureTable(suitecommon::kPhonebookTable), S_OK);
    ASSERT_EQ(holder.m_session.StartTransaction(), S_OK);
    CapturedRun run = m_suite.RunAgent(L"PBLoadObex.exe", LoadAllSwitches(nullptr));
    EXPECT_EQ(run.exitCode, suitecommon::kAgentDatabaseBusy) << run.output;
    ASSERT_EQ(holder.m_session.Abort(), S_OK);
    EXPECT_EQ(suite_testing::PhonebookRows(m_suite.Common()), std::vector<std::wstring>{});
}

}  // namespace
