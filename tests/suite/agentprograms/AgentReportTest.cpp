// The agents' progress reports to their window: few whatever the number of records, the
// first and the last of each run among them, all handled when the agent ends; and a
// window that does not pump holds an agent no longer than one send's time-out.
#include "support/SuiteFixture.h"
#include "AgentProgress.h"
#include "PhoneFile.h"
#include "ReportPace.h"
#include "support/RecordingWindow.h"
#include "support/TestApp.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using suite_testing::CapturedRun;
using testing_support::RecordedMessage;

const UINT kProgress = RegisterWindowMessageW(OVWM_AGENT_PROGRESS_NAME);

std::wstring LoadAllSwitches(HWND window) {
    wchar_t text[64];
    swprintf(text, 64, L"/WND:%lX /OP:Load /MEM:ALL", static_cast<unsigned long>(reinterpret_cast<UINT_PTR>(window)));
    return text;
}

// The records one pace call is given, and whether it reports it; in order, on one pace.
struct PaceStep {
    size_t done, total;
    ULONGLONG nowMs;
    bool due;
};

TEST(ReportPace, ReportsFirstAndLastOfEachRunAndBetweenThemOneAnInterval) {
    const ULONGLONG interval = suitecommon::kAgentProgressIntervalMs;
    const PaceStep steps[] = {
        {1, 100, 1000, true},                  // the agent's first record
        {2, 100, 1001, false},                 // too soon
        {3, 100, 1000 + interval - 1, false},  // still too soon
        {4, 100, 1000 + interval, true},       // an interval after the last report
        {5, 100, 1000 + interval, false},
        {100, 100, 1000 + interval, true},   // the last of its run, at once
        {100, 100, 1000 + interval, false},  // the same record again
        {1, 3, 1000 + interval, true},       // another number in all: a new run
        {3, 3, 1000 + interval, true},
        {1, 3, 1000 + interval, true},  // the count went back: a new run
        {0, 0, 1000 + interval, true},  // a run of nothing is its own first and last
    };
    agentprograms::CReportPace pace;
    for (const PaceStep& step : steps)
        EXPECT_EQ(pace.Due(step.done, step.total, step.nowMs), step.due)
            << step.done << " of " << step.total << " at " << step.nowMs;
}

class AgentReportTest : public ::testing::Test {
protected:
    void TearDown() override { testing_support::TestApp().DeleteRegistryKeys(); }

    // Connects a phone of count contacts in one group.
    void ConnectPhone(int count) {
        phonemodel::Phone phone;
        phone.groups.push_back({1, L"Friends", L""});
        for (int i = 1; i <= count; ++i)
            phone.contacts.push_back({phonemodel::Memory::ME, i, L"Friends", L"Name " + std::to_wstring(i),
                                      L"+49 " + std::to_wstring(i), L""});
        const std::wstring path = m_suite.Common() + L"\\many.phone";
        std::wstring why;
        ASSERT_TRUE(simphone::SavePhone(path, phone, why)) << std::string(why.begin(), why.end());
        ASSERT_EQ(suite_testing::RunConMgr(L"connect model=N970 sn=1 port=3 \"phone=" + path + L"\"").exitCode, 0);
    }

    suite_testing::SuiteFolder m_suite;
};

TEST_F(AgentReportTest, ALoadReportsEachRunPacedAndEndsOnItsLastRecord) {
    ConnectPhone(2000);
    testing_support::RecordingWindow window;
    const ULONGLONG start = GetTickCount64();
    CapturedRun run = m_suite.RunAgent(L"PBLoadObex.exe", LoadAllSwitches(window.Handle()));
    const ULONGLONG elapsed = GetTickCount64() - start;
    ASSERT_EQ(run.exitCode, suitecommon::kAgentSucceeded) << run.output;

    // Read at once: the agent has waited for its window to handle every report.
    const std::vector<RecordedMessage> reports = window.Messages(kProgress);
    std::vector<RecordedMessage> entries;
    for (const RecordedMessage& r : reports)
        if (r.lParam == 2000) entries.push_back(r);
    ASSERT_FALSE(entries.empty());
    EXPECT_EQ(entries.front().wParam, 1u);
    EXPECT_EQ(entries.back().wParam, 2000u);
    for (size_t i = 1; i < entries.size(); ++i) EXPECT_LT(entries[i - 1].wParam, entries[i].wParam) << i;
    // The first, the last and at most one an interval between them, not one a record.
    EXPECT_LE(entries.size(), 2 + elapsed / suitecommon::kAgentProgressIntervalMs) << "in " << elapsed << " ms";
    // Then the run of the groups.
    ASSERT_EQ(reports.size(), entries.size() + 1);
    EXPECT_EQ(reports.back().wParam, 1u);
    EXPECT_EQ(reports.back().lParam, 1);
}

TEST_F(AgentReportTest, AWindowThatDoesNotPumpHoldsTheAgentOneTimeOutAtMostAndGetsTheReportsLater) {
    ConnectPhone(3);
    // How long the same run takes with a window that answers, for the hold alone.
    ULONGLONG start = GetTickCount64();
    {
        testing_support::RecordingWindow answering;
        ASSERT_EQ(m_suite.RunAgent(L"PBLoadObex.exe", LoadAllSwitches(answering.Handle())).exitCode,
                  suitecommon::kAgentSucceeded);
    }
    const ULONGLONG answered = GetTickCount64() - start;
    testing_support::HungWindow window;
    start = GetTickCount64();
    CapturedRun run = m_suite.RunAgent(L"PBLoadObex.exe", LoadAllSwitches(window.Handle()));
    const ULONGLONG elapsed = GetTickCount64() - start;
    EXPECT_EQ(run.exitCode, suitecommon::kAgentSucceeded) << run.output;
    EXPECT_LT(elapsed, answered + 2 * suitecommon::kAgentSendTimeoutMs) << "answered in " << answered << " ms";

    // The numbers need no agent: the window reads them once it pumps again.
    window.Release();
    SendMessageW(window.Handle(), WM_NULL, 0, 0);  // handled after what was sent to it before
    const std::vector<RecordedMessage> reports = window.Messages(kProgress);
    ASSERT_GE(reports.size(), 3u);
    EXPECT_EQ(reports.front().wParam, 1u);
    EXPECT_EQ(reports.front().lParam, 3);
    EXPECT_EQ(reports.back().wParam, 1u);
    EXPECT_EQ(reports.back().lParam, 1);
}

}  // namespace
